// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/FiguresPage.h"
#include "sorvane/response/ReadOnlyTable.h"

#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/response/AnnouncedLabel.h"
#include "sorvane/response/FigureLabel.h"
#include "sorvane/response/NumberText.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sorvane::response {

namespace {

QLabel* Label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Without the sign DecibelText writes: a loss, a spread.
QString Magnitude(double db, char separator, int places) {
    QString text = DecibelText(db, separator, places);
    text.remove(0, 1);
    return text;
}

QString Percent(double value, char separator) {
    return QString::number(value, 'g', 3).replace(u'.', QChar::fromLatin1(separator)) +
           QStringLiteral(" %");
}

QString Where(const analysis::KnobSquareExtreme& e, char separator) {
    return QuantityText(e.ohms, "\u03a9", separator) + QStringLiteral(" at ") +
           QuantityText(e.hz, "Hz", separator) + QStringLiteral(" (treble ") +
           Percent(e.treblePercent, separator) + QStringLiteral(", bass ") +
           Percent(e.bassPercent, separator) + QStringLiteral(")");
}

// A caption the command line and the page share.
QString Caption(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Sentences(const std::vector<std::string>& sentences, const QString& none) {
    QStringList lines;
    for (const std::string& sentence : sentences) {
        lines.append(QString::fromStdString(sentence));
    }
    return lines.isEmpty() ? none : lines.join(u'\n');
}

} // namespace

FiguresPage::FiguresPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("figures"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    // A long figure goes under its caption rather than out of sight.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    layout->addLayout(form);
    lossAt1kHz_ = AddFigure(form, "lossAt1kHz", Caption(analysis::caption::kLossAt1kHz));
    bassBoost_ = AddFigure(form, "bassBoost", QStringLiteral("Bass boost at 100 Hz"));
    bassCut_ = AddFigure(form, "bassCut", QStringLiteral("Bass cut at 100 Hz"));
    trebleBoost_ = AddFigure(form, "trebleBoost", QStringLiteral("Treble boost at 10 kHz"));
    trebleCut_ = AddFigure(form, "trebleCut", QStringLiteral("Treble cut at 10 kHz"));
    bassRangeAt20Hz_ =
        AddFigure(form, "bassRangeAt20Hz", QStringLiteral("Bass boost and cut at 20 Hz"));
    trebleRangeAt20kHz_ =
        AddFigure(form, "trebleRangeAt20kHz", QStringLiteral("Treble boost and cut at 20 kHz"));
    centreSpread_ = AddFigure(form, "centreSpread", QStringLiteral("Spread of the centre curve"));
    flattestTaper_ = AddFigure(form, "flattestTaper", Caption(analysis::caption::kFlattestTaper));
    minInputImpedance_ =
        AddFigure(form, "minInputImpedance", Caption(analysis::caption::kMinInputImpedance));
    minInputImpedanceAllKnobs_ = AddFigure(form, "minInputImpedanceAllKnobs",
                                           Caption(analysis::caption::kMinInputImpedanceAllKnobs));
    maxOutputImpedance_ =
        AddFigure(form, "maxOutputImpedance", Caption(analysis::caption::kMaxOutputImpedance));
    maxOutputImpedanceAllKnobs_ =
        AddFigure(form, "maxOutputImpedanceAllKnobs",
                  Caption(analysis::caption::kMaxOutputImpedanceAllKnobs));
    sourceLoad_ =
        AddFigure(form, "sourceLoad", QStringLiteral("Source and load, nine knob settings"));
    suitableR1_ = AddFigure(form, "suitableR1", QStringLiteral("R1 that keeps the shape"));
    noise_ = AddFigure(form, "noise", QStringLiteral("Output noise, 20 Hz to 20 kHz"));
    signalToNoise_ =
        AddFigure(form, "signalToNoise", QStringLiteral("Signal to noise, 1 V in, at centre"));
    stereo_ = AddFigure(form, "stereo", QStringLiteral("Left-right difference of a real build"));

    evenness_ = MakeReadOnlyTable("knobEvenness", QStringLiteral("How evenly the knobs act"),
                                  {QStringLiteral("Rotation"), QStringLiteral("Bass at 100 Hz"),
                                   QStringLiteral("Treble at 10 kHz")},
                                  this);
    evenness_->setRowCount(analysis::kEvennessSteps + 1);
    // All eleven rows without a scroll bar of their own: the page scrolls.
    evenness_->setMinimumHeight(evenness_->horizontalHeader()->sizeHint().height() +
                                (analysis::kEvennessSteps + 1) *
                                    evenness_->verticalHeader()->defaultSectionSize() +
                                2 * evenness_->frameWidth());
    layout->addWidget(evenness_);
    form = new QFormLayout();
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    lastTenth_ = AddFigure(form, "lastTenth", QStringLiteral("Boost in the last 10 % of rotation"));
    layout->addLayout(form);

    warnings_ = new AnnouncedLabel(Caption(analysis::caption::kBuildWarnings), this);
    warnings_->setObjectName(QStringLiteral("warnings"));
    layout->addWidget(warnings_);
    advice_ = new AnnouncedLabel(Caption(analysis::caption::kAdvice), this);
    advice_->setObjectName(QStringLiteral("advice"));
    advice_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(advice_, 1);
}

FigureLabel* FiguresPage::AddFigure(QFormLayout* form, const char* name, const QString& caption) {
    auto* value = new FigureLabel(caption, this);
    value->setObjectName(QString::fromLatin1(name));
    // Room for a figure at the knobs as set beside its caption, measured in
    // the font in use.
    value->setMinimumWidth(
        value->fontMetrics().horizontalAdvance(QStringLiteral("4.66 k\u03a9 at 20.0 kHz")));
    form->addRow(Label(caption, this), value);
    all_.push_back(value);
    return value;
}

void FiguresPage::Clear() {
    for (FigureLabel* label : all_) {
        label->Clear();
    }
    evenness_->clearContents();
    warnings_->Announce(QString());
    advice_->Announce(QString());
}

void FiguresPage::Show(const analysis::Summary& s, char separator) {
    ShowLevels(s, separator);
    ShowImpedances(s, separator);
    ShowEvenness(s, separator);
    ShowNoise(s.noise, separator);
    warnings_->Announce(Sentences(s.warnings, QStringLiteral("Nothing here is hard to build.")));
    advice_->Announce(
        Sentences(s.advice, QStringLiteral("Nothing in these figures calls for a change.")));
}

void FiguresPage::ShowLevels(const analysis::Summary& s, char separator) {
    lossAt1kHz_->Set(Magnitude(s.lossAt1kHzDb, separator, 1), s.lossAt1kHzDb);
    bassBoost_->Set(DecibelText(s.bassBoostDb, separator), s.bassBoostDb);
    bassCut_->Set(DecibelText(s.bassCutDb, separator), s.bassCutDb);
    trebleBoost_->Set(DecibelText(s.trebleBoostDb, separator), s.trebleBoostDb);
    trebleCut_->Set(DecibelText(s.trebleCutDb, separator), s.trebleCutDb);
    bassRangeAt20Hz_->Set(DecibelText(s.bassBoostAt20HzDb, separator) + QStringLiteral(" / ") +
                              DecibelText(s.bassCutAt20HzDb, separator),
                          s.bassBoostAt20HzDb);
    trebleRangeAt20kHz_->Set(DecibelText(s.trebleBoostAt20kHzDb, separator) +
                                 QStringLiteral(" / ") +
                                 DecibelText(s.trebleCutAt20kHzDb, separator),
                             s.trebleBoostAt20kHzDb);
    centreSpread_->Set(Magnitude(s.centreSpreadDb, separator, 1), s.centreSpreadDb);
    flattestTaper_->Set(Percent(100 * s.flattestTaper.midShare, separator) +
                            QStringLiteral(" at mid rotation, centre curve ") +
                            Magnitude(s.flattestTaper.spreadDb, separator, 2),
                        100 * s.flattestTaper.midShare);
}

void FiguresPage::ShowImpedances(const analysis::Summary& s, char separator) {
    ShowKnobFigures({s.minInputImpedanceOhms, s.minInputImpedanceHz, s.maxOutputImpedanceOhms,
                     s.maxOutputImpedanceHz},
                    separator);
    minInputImpedanceAllKnobs_->Set(Where(s.allKnobs.minInput, separator),
                                    s.allKnobs.minInput.ohms);
    maxOutputImpedanceAllKnobs_->Set(Where(s.allKnobs.maxOutput, separator),
                                     s.allKnobs.maxOutput.ohms);
    sourceLoad_->Set(s.hasSourceOrLoad ? QStringLiteral("shape \u00b1") +
                                             Magnitude(s.sourceLoad.shapeDb, separator, 2) +
                                             QStringLiteral(", level ") +
                                             DecibelText(s.sourceLoad.levelDb, separator, 2)
                                       : QStringLiteral("none attached"),
                     s.sourceLoad.shapeDb);
    const QString within =
        QStringLiteral(" within \u00b1") + Magnitude(analysis::kShapeToleranceDb, separator, 1);
    if (s.suitableR1.lowestOhms && s.suitableR1.highestOhms) {
        suitableR1_->Set(QuantityText(*s.suitableR1.lowestOhms, "\u03a9", separator) +
                             QStringLiteral(" to ") +
                             QuantityText(*s.suitableR1.highestOhms, "\u03a9", separator) + within,
                         *s.suitableR1.lowestOhms);
    } else {
        suitableR1_->Set(QStringLiteral("none") + within + QStringLiteral("; closest ") +
                             QuantityText(s.suitableR1.bestOhms, "\u03a9", separator) +
                             QStringLiteral(", \u00b1") +
                             Magnitude(s.suitableR1.bestShapeDb, separator, 2),
                         qQNaN());
    }
}

void FiguresPage::ShowEvenness(const analysis::Summary& s, char separator) {
    for (int step = 0; step <= analysis::kEvennessSteps; ++step) {
        const auto i = static_cast<std::size_t>(step);
        evenness_->setItem(step, 0, new QTableWidgetItem(Percent(10.0 * step, separator)));
        evenness_->setItem(step, 1,
                           new QTableWidgetItem(DecibelText(s.evenness.bass.db[i], separator)));
        evenness_->setItem(step, 2,
                           new QTableWidgetItem(DecibelText(s.evenness.treble.db[i], separator)));
    }
    lastTenth_->Set(
        QStringLiteral("bass ") + Magnitude(s.evenness.bass.lastTenthDb(), separator, 1) +
            QStringLiteral(" of ") + Magnitude(s.evenness.bass.boostDb(), separator, 1) +
            QStringLiteral(", treble ") + Magnitude(s.evenness.treble.lastTenthDb(), separator, 1) +
            QStringLiteral(" of ") + Magnitude(s.evenness.treble.boostDb(), separator, 1),
        s.evenness.bass.lastTenthDb());
}

void FiguresPage::ShowNoise(const analysis::NoiseFigures& noise, char separator) {
    noise_->Set(QuantityText(noise.volts, "V", separator) + QStringLiteral(", A-weighted ") +
                    QuantityText(noise.aWeightedVolts, "V", separator),
                noise.volts);
    signalToNoise_->Set(Magnitude(noise.snrDb, separator, 1) + QStringLiteral(", A-weighted ") +
                            Magnitude(noise.aWeightedSnrDb, separator, 1),
                        noise.snrDb);
}

void FiguresPage::ShowStereo(const analysis::StereoSpread& stereo, const std::string& tracking,
                             char separator) {
    stereo_->Set(Magnitude(stereo.medianDb, separator, 2) + QStringLiteral(" median, ") +
                     Magnitude(stereo.p95Db, separator, 2) +
                     QStringLiteral(" at the 95th percentile, ") + QString::fromStdString(tracking),
                 stereo.p95Db);
}

void FiguresPage::ShowKnobFigures(const analysis::PortImpedanceExtremes& ports, char separator) {
    minInputImpedance_->Set(QuantityText(ports.minInputOhms, "\u03a9", separator) +
                                QStringLiteral(" at ") +
                                QuantityText(ports.minInputHz, "Hz", separator),
                            ports.minInputOhms);
    maxOutputImpedance_->Set(QuantityText(ports.maxOutputOhms, "\u03a9", separator) +
                                 QStringLiteral(" at ") +
                                 QuantityText(ports.maxOutputHz, "Hz", separator),
                             ports.maxOutputOhms);
}

} // namespace sorvane::response
