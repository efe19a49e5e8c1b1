// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/PartsThatMatterPage.h"
#include "sorvane/response/ReadOnlyTable.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/response/AnnouncedLabel.h"
#include "sorvane/response/NumberText.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace sorvane::response {

namespace {

QString Number(double value, int digits, char separator) {
    return QString::fromStdString(analysis::FormatNumber(value, digits, separator));
}

QString DesignatorText(analysis::Part part) {
    const std::string_view name = analysis::Designator(part);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The catalogue letter of a pot's taper, if it is one of theirs: "A".
QString LetterOf(const analysis::Taper& taper) {
    for (const char letter : {'A', 'B', 'C'}) {
        if (analysis::Taper::fromCatalogueLetter(letter) == taper) {
            return QString(QChar::fromLatin1(letter));
        }
    }
    return {};
}

double LargestShare(const analysis::PartSensitivity& part) {
    return *std::max_element(part.spreadShare.begin(), part.spreadShare.end());
}

} // namespace

PartsThatMatterPage::PartsThatMatterPage(char separator, QWidget* tolerances, QWidget* parent)
    : QWidget(parent), separator_(separator) {
    setObjectName(QStringLiteral("partsThatMatterPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tolerances);
    widths_ = new QLabel(this);
    widths_->setObjectName(QStringLiteral("spreadWidths"));
    widths_->setTextFormat(Qt::PlainText);
    widths_->setWordWrap(true);
    layout->addWidget(widths_);
    // The long headers on two lines: on one, the stretched columns cut them
    // ("hare of the sprea").
    table_ = MakeReadOnlyTable("partsThatMatter", QStringLiteral("Which part matters"),
                               {QStringLiteral("Part"), QStringLiteral("Tolerance"),
                                QStringLiteral("Share of\nthe spread"),
                                QStringLiteral("Most dB\nper 1 %")},
                               this);
    layout->addWidget(table_, 1);
    advice_ = new AnnouncedLabel(QStringLiteral("Which part to buy tighter"), this);
    advice_->setObjectName(QStringLiteral("tighterAdvice"));
    layout->addWidget(advice_);
}

void PartsThatMatterPage::ShowWidths(std::optional<double> band90Db,
                                     std::optional<double> worstCaseDb) {
    QStringList parts;
    if (band90Db) {
        parts.append(QStringLiteral("The middle 90 % of builds spread by up to %1 dB")
                         .arg(Number(*band90Db, 3, separator_)));
    }
    if (worstCaseDb) {
        parts.append(QStringLiteral("the worst case by up to %1 dB")
                         .arg(Number(*worstCaseDb, 3, separator_)));
    }
    QString text = parts.join(QStringLiteral("; "));
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
        text += u'.';
    }
    widths_->setText(text);
    widths_->setAccessibleName(text.isEmpty() ? QStringLiteral("Spread widths") : text);
    widths_->setVisible(!text.isEmpty());
}

void PartsThatMatterPage::Clear() {
    table_->setRowCount(0);
    advice_->Announce(QString());
}

void PartsThatMatterPage::Show(const analysis::SensitivityReport& report,
                               const std::optional<analysis::TighterPart>& tighter,
                               const analysis::Conditions& conditions) {
    std::vector<analysis::PartSensitivity> parts = report.parts;
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
        return LargestShare(a) > LargestShare(b);
    });
    table_->setRowCount(static_cast<int>(parts.size()));
    int row = 0;
    for (const analysis::PartSensitivity& part : parts) {
        QString name = DesignatorText(part.part);
        const bool trebleTaper = part.part == analysis::Part::R1Taper;
        if (trebleTaper || part.part == analysis::Part::R3Taper) {
            const QString letter =
                LetterOf(trebleTaper ? conditions.trebleTaper : conditions.bassTaper);
            if (!letter.isEmpty()) {
                name += QStringLiteral(" (%1)").arg(letter);
            }
        }
        auto* share = new QTableWidgetItem(Number(100.0 * LargestShare(part), 3, separator_) +
                                           QStringLiteral(" %"));
        share->setData(Qt::UserRole, LargestShare(part));
        table_->setItem(row, 0, new QTableWidgetItem(name));
        table_->setItem(row, 1,
                        new QTableWidgetItem(QStringLiteral("\u00b1") +
                                             Number(part.tolerancePercent, 3, separator_) +
                                             QStringLiteral(" %")));
        table_->setItem(row, 2, share);
        table_->setItem(row, 3,
                        new QTableWidgetItem(Number(part.largestDbPerPercent, 2, separator_) +
                                             QStringLiteral(" dB at ") +
                                             QuantityText(part.largestAtHz, "Hz", separator_)));
        ++row;
    }
    QString advice = QStringLiteral("%1 matters most: %2 % of the spread at %3.")
                         .arg(DesignatorText(report.mostSensitive),
                              Number(100.0 * report.mostSensitiveShare, 3, separator_),
                              QuantityText(report.worstHz, "Hz", separator_));
    if (!analysis::CanBeBoughtTighter(report.mostSensitive)) {
        advice += QStringLiteral(" That is the knob's calibration, which the listener corrects "
                                 "by turning the knob.");
    }
    if (tighter) {
        advice += QStringLiteral(" Buy %1 at \u00b1%2 % instead of \u00b1%3 %: the band the parts "
                                 "set, without the taper spread, narrows from %4 dB to %5 dB.")
                      .arg(DesignatorText(tighter->part), Number(tighter->toPercent, 3, separator_),
                           Number(tighter->fromPercent, 3, separator_),
                           Number(tighter->band90FromDb, 3, separator_),
                           Number(tighter->band90ToDb, 3, separator_));
    }
    advice_->Announce(advice);
}

} // namespace sorvane::response
