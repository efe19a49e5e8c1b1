// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <string>

namespace sorvane::core {

// Fixed-point text of a value: rounded to `places` after the separator,
// halves away from zero, the decision taken on the value's decimal expansion
// to 18 significant digits. A value that would need more integer digits than
// the formatter's precision of 8 significant digits is written in exponent
// notation instead ("1.2345679E+8"). Throws std::invalid_argument for a
// separator IsUsableDecimalSeparator rejects.
std::string FormatFixed(float value, int places);
std::string FormatFixed(float value, int places, char separator);

} // namespace sorvane::core
