// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "Canvas.h"

namespace sorvane::pictures {

// The schematic of the tone-control network shown beside the results,
// 251 × 193 pixels in a 256-colour palette.
class SchematicDrawing {
public:
    static Canvas draw();
};

} // namespace sorvane::pictures
