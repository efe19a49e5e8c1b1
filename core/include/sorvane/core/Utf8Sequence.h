// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvane::core {

// One code point of UTF-8 text, read as RFC 3629 defines it: no overlong
// forms, no surrogates, nothing above U+10FFFF. Shared by the JSON records
// and the terminal text so that both agree on which bytes are well-formed.
struct Utf8Sequence {
    std::uint32_t codePoint = 0;
    std::size_t length = 0;

    // The sequence starting at `text[at]`, or nothing when the bytes there
    // are not a well-formed one.
    static std::optional<Utf8Sequence> at(std::string_view text, std::size_t at);
};

} // namespace sorvane::core
