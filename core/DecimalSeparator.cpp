// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "DecimalSeparator.h"

#include <atomic>

namespace core {

namespace {
// Atomic so that tests and tools that convert on several threads read a whole
// value; the application itself changes it only on its one thread.
std::atomic<char> currentSeparator{'.'};
} // namespace

char DecimalSeparator() {
    return currentSeparator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) {
    currentSeparator.store(separator, std::memory_order_relaxed);
}

} // namespace core
