// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

namespace sorvane::core {

// The one rule for which characters may be a decimal separator: a printable
// ASCII character that the number grammars do not already give a meaning,
// so not a digit, '+', '-', a letter or a space (under 'e', "1e5" would read
// as 1.5 instead of 100000; under 'm', the engineering value "4m7" would be
// both 4.7 and 4.7 milli). The window's regional settings, the command
// line's --separator and its locale reading all ask this function, and every
// function of the core that takes a separator enforces it.
bool IsUsableDecimalSeparator(char separator) noexcept;

// Throws std::invalid_argument naming the character when it is not usable.
void RequireUsableDecimalSeparator(char separator);

// The decimal separator used by both directions of text conversion. It is
// "." until the application sets it from the regional settings, and the
// application sets it again whenever the settings change. Setting an
// unusable one throws std::invalid_argument and keeps the current one.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

} // namespace sorvane::core
