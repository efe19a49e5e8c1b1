// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/PartsThatMatterPage.h"
#include "sorvane/response/ReadOnlyTable.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/response/AnnouncedLabel.h"
#include "sorvane/response/NumberText.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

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

void PartsThatMatterPage::Show(const session::Session::SensitivityResult& sensitivity,
                               const analysis::Conditions& conditions) {
    // One rule for the rows and the advice under them: each part's share of
    // the spread where the spread is largest, the frequency in the header.
    const analysis::SensitivityReport& report = sensitivity.report;
    const std::vector<analysis::PartSensitivity>& parts = sensitivity.ranked;
    table_->horizontalHeaderItem(2)->setText(
        QStringLiteral("Share at\n%1").arg(QuantityText(report.worstHz, "Hz", separator_)));
    table_->setRowCount(static_cast<int>(parts.size()));
    int row = 0;
    for (const analysis::PartSensitivity& part : parts) {
        QString name = DesignatorText(part.part);
        const bool trebleTaper = part.part == analysis::Part::R1Taper;
        if (trebleTaper || part.part == analysis::Part::R3Taper) {
            const char letter = analysis::CatalogueLetterOf(trebleTaper ? conditions.trebleTaper
                                                                        : conditions.bassTaper);
            if (letter != 0) {
                name += QStringLiteral(" (%1)").arg(QChar::fromLatin1(letter));
            }
        }
        auto* share = new QTableWidgetItem(Number(100.0 * part.shareAtWorst, 3, separator_) +
                                           QStringLiteral(" %"));
        share->setData(Qt::UserRole, part.shareAtWorst);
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
    const std::string advice = std::string(analysis::caption::kMattersMost) + ": " +
                               analysis::MattersMostText(report, sensitivity.tighter, separator_) +
                               ".";
    advice_->Announce(QString::fromStdString(advice));
}

} // namespace sorvane::response
