// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/WindowSettings.h"

#include <cmath>
#include <functional>
#include <string>

namespace sorvane::response {

namespace {

// The stored number under `key`, if it is one and `accepted` takes it.
std::optional<double> Number(const QSettings& settings, const QString& key,
                             const std::function<bool(double)>& accepted) {
    bool ok = false;
    const double value = settings.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(value) || !accepted(value)) {
        return std::nullopt;
    }
    return value;
}

analysis::Series SeriesOr(const QSettings& settings, const QString& key,
                          analysis::Series fallback) {
    return analysis::SeriesFromName(settings.value(key).toString().toStdString())
        .value_or(fallback);
}

QString SeriesText(analysis::Series series) {
    const std::string_view name = analysis::SeriesName(series);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

bool IsKnob(double percent) {
    return percent >= 0.0 && percent <= 100.0;
}

} // namespace

WindowSettings::WindowSettings()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sorvane"),
                QStringLiteral("response-window")) {}

SessionChoices WindowSettings::Choices() const {
    SessionChoices c = ResponseSession::Defaults();
    analysis::Conditions& k = c.conditions;
    k.treblePercent = Number(settings_, QStringLiteral("treble"), IsKnob).value_or(k.treblePercent);
    k.bassPercent = Number(settings_, QStringLiteral("bass"), IsKnob).value_or(k.bassPercent);
    if (const auto share = Number(settings_, QStringLiteral("taperMidShare"), [](double m) {
            return m >= analysis::Taper::kMinMidShare && m <= analysis::Taper::kMaxMidShare;
        })) {
        k.taper = analysis::Taper(*share);
    }
    k.sourceOhms = Number(settings_, QStringLiteral("sourceOhms"), [](double r) {
                       return r == 0.0 || analysis::IsAcceptedOhms(r);
                   }).value_or(k.sourceOhms);
    if (settings_.contains(QStringLiteral("loadOhms"))) {
        // Stored empty: an open load.
        k.loadOhms = Number(settings_, QStringLiteral("loadOhms"), analysis::IsAcceptedOhms);
    }
    k.loadFarads = Number(settings_, QStringLiteral("loadFarads"), analysis::IsAcceptedFarads)
                       .value_or(k.loadFarads);
    c.resistorSeries = SeriesOr(settings_, QStringLiteral("resistorSeries"), c.resistorSeries);
    c.capacitorSeries = SeriesOr(settings_, QStringLiteral("capacitorSeries"), c.capacitorSeries);
    c.drawStandard = settings_.value(QStringLiteral("drawStandard"), c.drawStandard).toBool();
    return c;
}

void WindowSettings::SetChoices(const SessionChoices& c) {
    const analysis::Conditions& k = c.conditions;
    settings_.setValue(QStringLiteral("treble"), k.treblePercent);
    settings_.setValue(QStringLiteral("bass"), k.bassPercent);
    settings_.setValue(QStringLiteral("taperMidShare"), k.taper.midShare());
    settings_.setValue(QStringLiteral("sourceOhms"), k.sourceOhms);
    settings_.setValue(QStringLiteral("loadOhms"), k.loadOhms ? QVariant(*k.loadOhms) : QString());
    settings_.setValue(QStringLiteral("loadFarads"), k.loadFarads);
    settings_.setValue(QStringLiteral("resistorSeries"), SeriesText(c.resistorSeries));
    settings_.setValue(QStringLiteral("capacitorSeries"), SeriesText(c.capacitorSeries));
    settings_.setValue(QStringLiteral("drawStandard"), c.drawStandard);
}

QByteArray WindowSettings::Geometry() const {
    return settings_.value(QStringLiteral("geometry")).toByteArray();
}

QByteArray WindowSettings::Splitter() const {
    return settings_.value(QStringLiteral("splitter")).toByteArray();
}

void WindowSettings::SetLayout(const QByteArray& geometry, const QByteArray& splitter) {
    settings_.setValue(QStringLiteral("geometry"), geometry);
    settings_.setValue(QStringLiteral("splitter"), splitter);
}

void WindowSettings::Clear() {
    settings_.clear();
}

} // namespace sorvane::response
