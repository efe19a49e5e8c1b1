// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/PlotText.h"

#include "sorvane/response/NumberText.h"

#include <QStringList>

#include <cmath>

namespace sorvane::response {

namespace {

QString StrokeText(Stroke stroke) {
    switch (stroke) {
    case Stroke::Bold:
        return QStringLiteral("<b>\u2501\u2501\u2501</b>");
    case Stroke::Thin:
        return QStringLiteral("\u2500\u2500\u2500");
    case Stroke::Dashed:
        return QStringLiteral("\u254c\u254c");
    case Stroke::DashDot:
        return QStringLiteral("\u2500\u00b7\u2500");
    case Stroke::Block:
        return QStringLiteral("\u2588\u2588");
    case Stroke::Dotted:
        return QStringLiteral("\u2508\u2508");
    }
    return {};
}

} // namespace

QString LegendHtml(const std::vector<LegendEntry>& entries) {
    QStringList texts;
    for (const LegendEntry& entry : entries) {
        QString name = entry.name.toHtmlEscaped();
        name.replace(u' ', QChar(0x00a0));
        texts.append(QStringLiteral("<span style=\"color:%1\">%2</span>\u00a0%3")
                         .arg(entry.color.name(QColor::HexRgb), StrokeText(entry.stroke), name));
    }
    // Two unbreaking spaces and a breaking one between entries.
    return texts.join(QStringLiteral("\u00a0\u00a0 "));
}

QString ReadoutText(const analysis::ResponsePoint& point, const QString& curveName,
                    char separator) {
    QString phase = QString::number(point.phaseDeg, 'f', 0);
    if (phase == QStringLiteral("-0")) {
        phase = QStringLiteral("0");
    }
    return QStringLiteral("%1: %2, %3\u00b0 (%4)")
        .arg(QuantityText(point.frequencyHz, "Hz", separator, 3),
             DecibelText(point.magnitudeDb, separator, 1), phase, curveName);
}

QColor Blend(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

} // namespace sorvane::response
