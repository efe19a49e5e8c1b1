// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <string>

namespace sorvane::core {

// The text the error box shows for an error's message: a closing period is
// appended when the message is not empty and its last byte has a code above
// that of "." (0x2E). That is a comparison of codes, not a test for
// punctuation: letters, digits, "/", ":", ";", "?" and every non-ASCII
// character (in UTF-8 the last byte of such a character is above 127) get a
// period, so "Really?" becomes "Really?."; ".", "!", "-", ",", quotes, a
// space and the other codes up to 0x2E get none.
std::string ErrorText(std::string message);

} // namespace sorvane::core
