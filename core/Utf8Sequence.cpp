// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/Utf8Sequence.h"

namespace sorvane::core {

// Decodes one code point by letting the lead byte fix the length, the first payload bits and the
// range of the second byte, then folding in six bits per following byte. The lead is read
// unchecked, so `at` must be below text.size().
std::optional<Utf8Sequence> Utf8Sequence::at(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return Utf8Sequence{lead, 1};
    }
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // The bounds of the second byte exclude overlong forms, surrogates and
    // code points above U+10FFFF (RFC 3629, section 4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the rejection with
    // stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0FU;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // ED A0 80 would decode to the surrogate U+D800.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07U;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return std::nullopt;
    }
    // `at` is below the size here, so the subtraction cannot wrap.
    if (text.size() - at < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(i);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (next < min || next > max) {
            return std::nullopt;
        }
        // E2 82 AC goes 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3FU);
    }
    return Utf8Sequence{codePoint, length};
}

} // namespace sorvane::core
