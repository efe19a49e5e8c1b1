// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/DecimalSeparator.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace sorvane::core {

namespace {
// Atomic so that tests and tools that convert on several threads read a whole
// value; the application itself changes it only on its one thread.
std::atomic<char> currentSeparator{'.'};
} // namespace

bool IsUsableDecimalSeparator(char separator) noexcept {
    const bool printable = separator > ' ' && separator < 0x7F;
    const bool digit = separator >= '0' && separator <= '9';
    const bool grammarCharacter =
        separator == '+' || separator == '-' || separator == 'e' || separator == 'E';
    return printable && !digit && !grammarCharacter;
}

void RequireUsableDecimalSeparator(char separator) {
    if (!IsUsableDecimalSeparator(separator)) {
        throw std::invalid_argument("unusable decimal separator (code " +
                                    std::to_string(static_cast<unsigned char>(separator)) + ")");
    }
}

char DecimalSeparator() {
    return currentSeparator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) {
    RequireUsableDecimalSeparator(separator);
    currentSeparator.store(separator, std::memory_order_relaxed);
}

} // namespace sorvane::core
