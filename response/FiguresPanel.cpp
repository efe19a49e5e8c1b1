// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/FiguresPanel.h"

#include "sorvane/analysis/Summary.h"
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

QString Sentences(const std::vector<std::string>& sentences, const QString& none) {
    QStringList lines;
    for (const std::string& sentence : sentences) {
        lines.append(QString::fromStdString(sentence));
    }
    return lines.isEmpty() ? none : lines.join(u'\n');
}

} // namespace

FiguresPanel::FiguresPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    layout->addLayout(form);
    const auto add = [&](const char* name, const QString& caption) {
        AddFigure(name, caption);
        form->addRow(Label(caption, this), figures_.at(QString::fromLatin1(name)));
    };
    add("lossAt1kHz", QStringLiteral("Loss at 1 kHz, knobs at centre"));
    add("bassBoost", QStringLiteral("Bass boost at 100 Hz"));
    add("bassCut", QStringLiteral("Bass cut at 100 Hz"));
    add("trebleBoost", QStringLiteral("Treble boost at 10 kHz"));
    add("trebleCut", QStringLiteral("Treble cut at 10 kHz"));
    add("bassRangeAt20Hz", QStringLiteral("Bass boost and cut at 20 Hz"));
    add("trebleRangeAt20kHz", QStringLiteral("Treble boost and cut at 20 kHz"));
    add("centreSpread", QStringLiteral("Spread of the centre curve"));
    add("flattestTaper", QStringLiteral("Flattest taper"));
    add("minInputImpedance", QStringLiteral("Lowest input impedance, knobs as set"));
    add("minInputImpedanceAllKnobs", QStringLiteral("Lowest input impedance, any knob setting"));
    add("maxOutputImpedance", QStringLiteral("Highest output impedance, knobs as set"));
    add("maxOutputImpedanceAllKnobs", QStringLiteral("Highest output impedance, any knob setting"));
    add("sourceLoad", QStringLiteral("Source and load, nine knob settings"));
    add("suitableR1", QStringLiteral("R1 that keeps the shape"));

    evenness_ = new QTableWidget(analysis::kEvennessSteps + 1, 3, this);
    evenness_->setObjectName(QStringLiteral("knobEvenness"));
    evenness_->setAccessibleName(QStringLiteral("How evenly the knobs act"));
    evenness_->setHorizontalHeaderLabels({QStringLiteral("Rotation"),
                                          QStringLiteral("Bass at 100 Hz"),
                                          QStringLiteral("Treble at 10 kHz")});
    evenness_->verticalHeader()->hide();
    evenness_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    evenness_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(evenness_, 1);
    AddFigure("lastTenth", QStringLiteral("Boost in the last 10 % of rotation"));
    form = new QFormLayout();
    form->addRow(Label(QStringLiteral("Boost in the last 10 % of rotation"), this),
                 figures_.at(QStringLiteral("lastTenth")));
    layout->addLayout(form);

    warnings_ = Label(QString(), this);
    warnings_->setObjectName(QStringLiteral("warnings"));
    warnings_->setAccessibleName(QStringLiteral("Build warnings"));
    warnings_->setWordWrap(true);
    layout->addWidget(warnings_);
    advice_ = Label(QString(), this);
    advice_->setObjectName(QStringLiteral("advice"));
    advice_->setAccessibleName(QStringLiteral("Advice"));
    advice_->setWordWrap(true);
    advice_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(advice_, 1);
}

void FiguresPanel::AddFigure(const char* name, const QString& caption) {
    QLabel* value = Label(QString(), this);
    value->setObjectName(QString::fromLatin1(name));
    value->setAccessibleName(caption);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setFocusPolicy(Qt::TabFocus);
    figures_[QString::fromLatin1(name)] = value;
}

void FiguresPanel::SetFigure(const char* name, const QString& text, double value) {
    QLabel* label = figures_.at(QString::fromLatin1(name));
    label->setText(text);
    // The number itself, for whoever reads the window without parsing text.
    label->setProperty("value", value);
}

void FiguresPanel::Clear() {
    for (const auto& [name, label] : figures_) {
        label->clear();
        label->setProperty("value", QVariant());
    }
    evenness_->clearContents();
    warnings_->clear();
    advice_->clear();
}

void FiguresPanel::Show(const analysis::Summary& s, char separator) {
    SetFigure("lossAt1kHz", Magnitude(s.lossAt1kHzDb, separator, 1), s.lossAt1kHzDb);
    SetFigure("bassBoost", DecibelText(s.bassBoostDb, separator), s.bassBoostDb);
    SetFigure("bassCut", DecibelText(s.bassCutDb, separator), s.bassCutDb);
    SetFigure("trebleBoost", DecibelText(s.trebleBoostDb, separator), s.trebleBoostDb);
    SetFigure("trebleCut", DecibelText(s.trebleCutDb, separator), s.trebleCutDb);
    SetFigure("bassRangeAt20Hz",
              DecibelText(s.bassBoostAt20HzDb, separator) + QStringLiteral(" / ") +
                  DecibelText(s.bassCutAt20HzDb, separator),
              s.bassBoostAt20HzDb);
    SetFigure("trebleRangeAt20kHz",
              DecibelText(s.trebleBoostAt20kHzDb, separator) + QStringLiteral(" / ") +
                  DecibelText(s.trebleCutAt20kHzDb, separator),
              s.trebleBoostAt20kHzDb);
    SetFigure("centreSpread", Magnitude(s.centreSpreadDb, separator, 1), s.centreSpreadDb);
    SetFigure("flattestTaper",
              Percent(100 * s.flattestTaper.midShare, separator) +
                  QStringLiteral(" at mid rotation, centre curve ") +
                  Magnitude(s.flattestTaper.spreadDb, separator, 2),
              100 * s.flattestTaper.midShare);
    ShowKnobFigures({s.minInputImpedanceOhms, s.minInputImpedanceHz, s.maxOutputImpedanceOhms,
                     s.maxOutputImpedanceHz},
                    separator);
    SetFigure("minInputImpedanceAllKnobs", Where(s.allKnobs.minInput, separator),
              s.allKnobs.minInput.ohms);
    SetFigure("maxOutputImpedanceAllKnobs", Where(s.allKnobs.maxOutput, separator),
              s.allKnobs.maxOutput.ohms);
    SetFigure("sourceLoad",
              s.hasSourceOrLoad
                  ? QStringLiteral("shape \u00b1") + Magnitude(s.sourceLoad.shapeDb, separator, 2) +
                        QStringLiteral(", level ") + DecibelText(s.sourceLoad.levelDb, separator, 2)
                  : QStringLiteral("none attached"),
              s.sourceLoad.shapeDb);
    const QString within =
        QStringLiteral(" within \u00b1") + Magnitude(analysis::kShapeToleranceDb, separator, 1);
    if (s.suitableR1.lowestOhms && s.suitableR1.highestOhms) {
        SetFigure("suitableR1",
                  QuantityText(*s.suitableR1.lowestOhms, "\u03a9", separator) +
                      QStringLiteral(" to ") +
                      QuantityText(*s.suitableR1.highestOhms, "\u03a9", separator) + within,
                  *s.suitableR1.lowestOhms);
    } else {
        SetFigure("suitableR1",
                  QStringLiteral("none") + within + QStringLiteral("; closest ") +
                      QuantityText(s.suitableR1.bestOhms, "\u03a9", separator) +
                      QStringLiteral(", \u00b1") +
                      Magnitude(s.suitableR1.bestShapeDb, separator, 2),
                  qQNaN());
    }
    for (int step = 0; step <= analysis::kEvennessSteps; ++step) {
        const auto i = static_cast<std::size_t>(step);
        evenness_->setItem(step, 0, new QTableWidgetItem(Percent(10.0 * step, separator)));
        evenness_->setItem(step, 1,
                           new QTableWidgetItem(DecibelText(s.evenness.bass.db[i], separator)));
        evenness_->setItem(step, 2,
                           new QTableWidgetItem(DecibelText(s.evenness.treble.db[i], separator)));
    }
    SetFigure("lastTenth",
              QStringLiteral("bass ") + Magnitude(s.evenness.bass.lastTenthDb(), separator, 1) +
                  QStringLiteral(" of ") + Magnitude(s.evenness.bass.boostDb(), separator, 1) +
                  QStringLiteral(", treble ") +
                  Magnitude(s.evenness.treble.lastTenthDb(), separator, 1) +
                  QStringLiteral(" of ") + Magnitude(s.evenness.treble.boostDb(), separator, 1),
              s.evenness.bass.lastTenthDb());
    warnings_->setText(Sentences(s.warnings, QStringLiteral("Nothing here is hard to build.")));
    advice_->setText(
        Sentences(s.advice, QStringLiteral("Nothing in these figures calls for a change.")));
}

void FiguresPanel::ShowKnobFigures(const analysis::PortImpedanceExtremes& ports, char separator) {
    SetFigure("minInputImpedance",
              QuantityText(ports.minInputOhms, "\u03a9", separator) + QStringLiteral(" at ") +
                  QuantityText(ports.minInputHz, "Hz", separator),
              ports.minInputOhms);
    SetFigure("maxOutputImpedance",
              QuantityText(ports.maxOutputOhms, "\u03a9", separator) + QStringLiteral(" at ") +
                  QuantityText(ports.maxOutputHz, "Hz", separator),
              ports.maxOutputOhms);
}

} // namespace sorvane::response
