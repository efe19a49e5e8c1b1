// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/ElementValues.h"

namespace sorvane::core {

// The result of one calculation: either the input lies outside the accepted
// range (then no value was computed and `values` holds zeros), or the seven
// element values.
struct ElementOutcome {
    bool OutOfRange = true;
    ElementValues values;

    bool operator==(const ElementOutcome&) const = default;
};

} // namespace sorvane::core
