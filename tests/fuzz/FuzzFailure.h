// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace sorvane::fuzz {

// Reports a broken property with the input that broke it (its first 200
// bytes, anything but printable ASCII escaped) and aborts, so that libFuzzer
// keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what, std::string_view text, char separator) {
    std::fprintf(stderr, "\n%s\nseparator '%c', input of %zu bytes: \"", what, separator,
                 text.size());
    for (const char c : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
            std::fputc(byte, stderr);
        } else {
            std::fprintf(stderr, "\\x%02x", byte);
        }
    }
    std::fprintf(stderr, "%s\"\n", text.size() > 200 ? "..." : "");
    std::abort();
}

} // namespace sorvane::fuzz
