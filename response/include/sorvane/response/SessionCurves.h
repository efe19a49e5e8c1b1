// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/response/BodePlot.h"
#include "sorvane/session/Session.h"

#include <QString>

#include <vector>

namespace sorvane::response {

// The legend's name of the curve as set: "Set: treble 70 %, bass 50 %".
QString CurrentCurveName(const analysis::Conditions& conditions);

// What the plot draws for a session: the family of the knob last moved, the
// kept curves, the curve as set (named `currentName`) and, when switched on,
// the curve with standard values. Nothing without a design.
std::vector<BodePlot::Curve> SessionCurves(session::Session& model, const QString& currentName);

} // namespace sorvane::response
