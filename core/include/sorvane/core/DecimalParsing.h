// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/Extended.h"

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

} // namespace sorvane::core
