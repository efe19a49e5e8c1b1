// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/Extended.h"

#include <string>
#include <string_view>

namespace sorvane::core {

// Reads the whole text of the input field as a number:
//   spaces, optional sign, digits [separator digits], at least one of those
//   characters, optional exponent ("e"/"E", optional sign, digits), spaces.
// Exponent digits are taken only while the exponent read so far is below 500.
// The digits are accumulated in extended precision (times ten plus digit),
// then scaled by the power of ten (see Extended::scaledByPowerOfTen).
// Raises EConvertError "'<text>' is not a valid floating point value" for a
// text of any other shape or whose value leaves the extended range, and
// std::invalid_argument for a separator IsUsableDecimalSeparator rejects.
// Runs in time linear in the length of the text.
Extended ParseDecimal(std::string_view text);
Extended ParseDecimal(std::string_view text, char separator);

// Fixed-point text of a value: rounded to `places` after the separator,
// halves away from zero, the decision taken on the value's decimal expansion
// to 18 significant digits. A value that would need more integer digits than
// the formatter's precision of 8 significant digits is written in exponent
// notation instead ("1.2345679E+8"). Throws std::invalid_argument for a
// separator IsUsableDecimalSeparator rejects.
std::string FormatFixed(float value, int places);
std::string FormatFixed(float value, int places, char separator);

} // namespace sorvane::core
