// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/JsonString.h"

#include <cstdint>
#include <optional>

namespace sorvane::cli {

namespace {

struct Decoded {
    std::uint32_t codePoint;
    std::size_t length;
};

// The code point starting at `text[at]`, or nothing when the bytes there are
// not a well-formed UTF-8 sequence.
std::optional<Decoded> decodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return Decoded{lead, 1};
    }
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // The bounds of the second byte exclude overlong forms, surrogates and
    // code points above U+10FFFF (RFC 3629, section 4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0FU;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07U;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return std::nullopt;
    }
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
        codePoint = (codePoint << 6) | (next & 0x3FU);
    }
    return Decoded{codePoint, length};
}

constexpr char kHexDigits[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, std::uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHexDigits[(unit >> shift) & 0xFU];
    }
}

} // namespace

std::string JsonString::quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        const std::optional<Decoded> decoded = decodeAt(text, at);
        if (!decoded) {
            appendUnicodeEscape(out, 0xFFFD);
            ++at;
            continue;
        }
        at += decoded->length;
        const std::uint32_t c = decoded->codePoint;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                appendUnicodeEscape(out, c);
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x10000) {
                appendUnicodeEscape(out, c);
            } else {
                const std::uint32_t offset = c - 0x10000;
                appendUnicodeEscape(out, 0xD800 + (offset >> 10));
                appendUnicodeEscape(out, 0xDC00 + (offset & 0x3FFU));
            }
            break;
        }
    }
    out += '"';
    return out;
}

bool JsonString::isUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::optional<Decoded> decoded = decodeAt(text, at);
        if (!decoded) {
            return false;
        }
        at += decoded->length;
    }
    return true;
}

std::string JsonString::hex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xFU];
    }
    return out;
}

} // namespace sorvane::cli
