// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <string>
#include <string_view>

namespace sorvane::core {

// A terminal acts on control characters instead of showing them: an escape
// sequence in a pasted value could recolour, move or retitle it, and a
// bidirectional control could show it reversed. Controls (C0, DEL, C1),
// bidirectional controls, U+2028 and U+2029 are written as escapes (\t,
// \x1b, \u202e), every byte that is not part of well-formed UTF-8 as \xNN,
// and the backslash as \\, so that an escape written out cannot be mistaken
// for one typed.
class TerminalText {
public:
    static std::string visible(std::string_view text);
};

} // namespace sorvane::core
