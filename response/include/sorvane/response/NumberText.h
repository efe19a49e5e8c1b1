// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QString>

namespace sorvane::response {

// Numbers as the response window writes them, with the separator of the
// regional settings the main window hands over.

// "+12.3 dB", "-0.4 dB" (always a sign: these are gains and changes).
QString DecibelText(double decibels, char separator, int places = 1);
// The pot resistance as the title names it, in the fewest digits that read
// back as the same single-precision number: 47, 4.7, 0.1, 15000.
QString PotText(float kiloOhms, char separator);
// A value with an SI prefix and unit: "4.7 kΩ".
QString QuantityText(double value, const char* unit, char separator, int digits = 3);
// A field's text for a value: what a designer would type, in six digits
// with the regional separator and no unit ("4,7k" under a German locale).
QString FieldText(double value, char separator);

} // namespace sorvane::response
