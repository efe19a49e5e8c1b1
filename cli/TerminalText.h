// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <string>
#include <string_view>

namespace sorvane::cli {

// A terminal acts on control characters instead of showing them: an escape
// sequence in a pasted value could recolour, move or retitle it. They are
// written as escapes, and the backslash too, so that an escape written out
// cannot be mistaken for one typed.
class TerminalText {
public:
    static std::string visible(std::string_view text);
};

} // namespace sorvane::cli
