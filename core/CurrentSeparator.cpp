// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The application's current decimal separator and the conversions that read
// it, alone in this file: a library that links the core statically and takes
// its separator from its host (the response module) calls none of them, so
// its copy of the core holds no second separator that could stay ".".
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/FixedFormatting.h"

#include <atomic>

namespace sorvane::core {

namespace {
// Atomic so that tests and tools that convert on several threads read a whole
// value; the application itself changes it only on its one thread.
std::atomic<char> currentSeparator{'.'};
} // namespace

char DecimalSeparator() {
    return currentSeparator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) {
    RequireUsableDecimalSeparator(separator);
    currentSeparator.store(separator, std::memory_order_relaxed);
}

Extended ParseDecimal(std::string_view text) {
    return ParseDecimal(text, DecimalSeparator());
}

std::string FormatFixed(float value, int places) {
    return FormatFixed(value, places, DecimalSeparator());
}

std::array<std::string, kElementCount> FormatElements(const ElementValues& values) {
    return FormatElements(values, DecimalSeparator());
}

} // namespace sorvane::core
