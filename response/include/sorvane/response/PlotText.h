// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// What the Bode plot writes beside its curves: the legend and the readout
// under the pointer; and the shades it mixes from the palette.

#include "sorvane/analysis/Response.h"

#include <QColor>
#include <QString>

#include <vector>

namespace sorvane::response {

// How a legend entry draws its curve: as the pen does, in characters.
enum class Stroke { Bold, Thin, Dashed, DashDot, Block, Dotted };

struct LegendEntry {
    Stroke stroke = Stroke::Thin;
    QColor color;
    QString name;
};

// The entries as rich text for a word-wrapping label: the spaces inside an
// entry do not break, those between entries do, so the legend wraps between
// entries and never cuts one. Names are shown as they are, never as markup.
QString LegendHtml(const std::vector<LegendEntry>& entries);

// "1.23 kHz: -3.2 dB, -12° (Set: treble 50 %, bass 50 %)", with the
// regional separator.
QString ReadoutText(const analysis::ResponsePoint& point, const QString& curveName, char separator);

// The colour `share` of the way from one colour to the other.
QColor Blend(const QColor& from, const QColor& to, double share);

} // namespace sorvane::response
