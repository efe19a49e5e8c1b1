// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace sorvane::analysis {

// JSON string literals for texts of arbitrary bytes. The output is plain
// ASCII whatever the input, so a record survives any terminal or pipe
// encoding, and every byte that could end or split a record (quote,
// backslash, CR, LF, NUL, other controls) is escaped.
class JsonString {
public:
    // The quoted literal. Well-formed UTF-8 sequences become \uXXXX escapes
    // (surrogate pairs above U+FFFF); a byte that is not part of one becomes
    // U+FFFD, so the caller must carry the exact bytes separately when
    // isUtf8() is false.
    static std::string quote(std::string_view text);

    // Well-formed UTF-8 as RFC 3629 defines it: no overlong forms, no
    // surrogates, nothing above U+10FFFF.
    static bool isUtf8(std::string_view text);

    // Two lower-case hexadecimal digits per byte.
    static std::string hex(std::string_view bytes);

    // quote() and hex() written to the stream a piece at a time, taking
    // memory that does not grow with the text.
    static void writeQuoted(std::ostream& stream, std::string_view text);
    static void writeHex(std::ostream& stream, std::string_view bytes);
};

// A JSON number with the fewest digits that read back as the same double
// (to_chars, the same in every locale); null for NaN and the infinities,
// which JSON cannot carry.
std::string JsonNumber(double value);

} // namespace sorvane::analysis
