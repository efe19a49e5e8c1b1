// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/SessionCurves.h"

#include <array>

namespace sorvane::response {

namespace {

// Cool for the knob turned down, warm for turned up; the current setting
// over them all in the palette's text colour (the plot's choice).
const std::array<QColor, 5> kFamilyColors = {QColor(0x45, 0x75, 0xb4), QColor(0x91, 0xbf, 0xdb),
                                             QColor(0x9a, 0x9a, 0x9a), QColor(0xfc, 0x8d, 0x59),
                                             QColor(0xd7, 0x30, 0x27)};
const QColor kStandardColor(0x1a, 0x98, 0x50);
// The fixed proportions beside edited values, and a design to the targets:
// apart from the families' blues and oranges and the standard green.
const QColor kCalculatedColor(0x8c, 0x6b, 0xb1);
const QColor kDesignedColor(0xc5, 0x1b, 0x7d);
} // namespace

QString CurrentCurveName(const analysis::Conditions& conditions) {
    return QStringLiteral("Set: treble %1 %, bass %2 %")
        .arg(conditions.treblePercent)
        .arg(conditions.bassPercent);
}

std::vector<BodePlot::Curve> SessionCurves(session::Session& model, const QString& currentName) {
    std::vector<BodePlot::Curve> curves;
    if (!model.design()) {
        return curves;
    }
    const bool treble = model.lastMoved() == session::Session::Knob::Treble;
    const auto& family = model.familySweeps();
    for (std::size_t i = 0; i < family.size(); ++i) {
        curves.push_back({QStringLiteral("%1 %2 %")
                              .arg(treble ? QStringLiteral("Treble") : QStringLiteral("Bass"))
                              .arg(session::Session::kFamilyPercents.at(i)),
                          BodePlot::Emphasis::Family, kFamilyColors.at(i), family[i]});
    }
    for (const session::KeptCurve& kept : model.kept()) {
        curves.push_back({QString::fromStdString(kept.label), BodePlot::Emphasis::Kept,
                          BodePlot::KeptColor(kept.colourSlot), kept.points});
    }
    curves.push_back({currentName, BodePlot::Emphasis::Current, QColor(), model.currentSweep()});
    if (model.choices().drawStandard) {
        curves.push_back({QStringLiteral("Set, standard values"), BodePlot::Emphasis::Standard,
                          kStandardColor, model.standardSweep()});
    }
    if (model.valuesEdited()) {
        curves.push_back({QStringLiteral("Calculated values"), BodePlot::Emphasis::Standard,
                          kCalculatedColor, model.calculatedSweep()});
    }
    if (const analysis::TargetDesign* design = model.targetDesign();
        design != nullptr && design->continuous.network != model.network()) {
        curves.push_back({QStringLiteral("Designed to targets"), BodePlot::Emphasis::Standard,
                          kDesignedColor, model.targetDesignSweep()});
    }
    return curves;
}

} // namespace sorvane::response
