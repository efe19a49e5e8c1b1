// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <string>

namespace core {

// The text the error box shows for an error's message: a message that does
// not already end in punctuation gets a closing period. One is appended when
// the message is not empty and its last character has a code above that of
// "." — letters, digits, "/", ":" and every non-ASCII character (in UTF-8 the
// last byte of such a character is above 127) — never after ".", "!", "-",
// ",", quotes or a space.
std::string ErrorText(std::string message);

} // namespace core
