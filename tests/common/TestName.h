// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// Names of the rows of parameterised tests, spelled from the row's text so
// that `ctest -N` lists readable, stable names: letters, digits and
// underscores stay, every other byte becomes a word or its code
// (" -4,75e1" gives "space_minus_4_comma_75e1", "\t5" gives "tab_5", a NUL
// "x00"), joined by underscores. No name carries raw bytes, spaces or tabs.

#include <cstdio>
#include <string>
#include <string_view>

namespace sorvane::test {

inline std::string IdentifierFrom(std::string_view text) {
    if (text.empty()) {
        return "empty";
    }
    std::string name;
    bool inRun = false;
    auto startPiece = [&] {
        if (!name.empty()) {
            name += '_';
        }
    };
    for (const char c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (plain) {
            if (!inRun) {
                startPiece();
                inRun = true;
            }
            name += c;
            continue;
        }
        inRun = false;
        startPiece();
        switch (c) {
        case ' ':
            name += "space";
            break;
        case '.':
            name += "point";
            break;
        case ',':
            name += "comma";
            break;
        case '-':
            name += "minus";
            break;
        case '+':
            name += "plus";
            break;
        case '\t':
            name += "tab";
            break;
        case '\n':
            name += "lf";
            break;
        case '\r':
            name += "cr";
            break;
        case '\'':
            name += "quote";
            break;
        case '"':
            name += "dquote";
            break;
        case '\\':
            name += "backslash";
            break;
        case '@':
            name += "at";
            break;
        case '~':
            name += "tilde";
            break;
        default: {
            char code[4];
            std::snprintf(code, sizeof code, "x%02x",
                          static_cast<unsigned>(static_cast<unsigned char>(c)));
            name += code;
        }
        }
    }
    return name;
}

} // namespace sorvane::test
