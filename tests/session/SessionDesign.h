// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// The design the main window hands over for a pot resistance in kilo-ohms,
// written with ".": what the session tests start from.

#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/TextDesign.h"

inline sorvane::core::Design DesignOf(const char* kiloOhms) {
    const sorvane::core::Extended r = sorvane::core::ParseDecimal(kiloOhms, '.');
    return {r.toFloat().value(), sorvane::core::CalculateElements(r).values};
}
