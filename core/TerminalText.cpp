// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/TerminalText.h"

#include "sorvane/core/Utf8Sequence.h"

#include <cstdint>

namespace sorvane::core {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Code points a terminal obeys instead of showing, or that make the text
// shown differ from the text given: the C1 controls (some terminals obey
// U+009B like ESC [), the characters with Unicode's Bidi_Control property
// (U+202E shows what follows reversed) and the line and paragraph
// separators (which some terminals and viewers break the line at).
bool isHidden(std::uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 ||
           c == 0x2029;
}

void appendByteEscape(std::string& shown, unsigned char byte) {
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0xF];
}

} // namespace

std::string TerminalText::visible(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            appendByteEscape(shown, byte);
        } else if (byte >= 0x80) {
            // A byte that is not part of well-formed UTF-8 is written as an
            // escape too: a terminal in an 8-bit encoding reads 0x9B as CSI.
            const auto sequence = Utf8Sequence::at(text, i);
            if (!sequence) {
                appendByteEscape(shown, byte);
            } else if (isHidden(sequence->codePoint)) {
                shown += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4) {
                    shown += kHex[(sequence->codePoint >> shift) & 0xFU];
                }
                i += sequence->length;
                continue;
            } else {
                shown.append(text.substr(i, sequence->length));
                i += sequence->length;
                continue;
            }
        } else {
            shown += text[i];
        }
        ++i;
    }
    return shown;
}

} // namespace sorvane::core
