// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/JsonString.h"

#include "sorvane/core/Utf8Sequence.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>

namespace sorvane::analysis {

namespace {

using sorvane::core::Utf8Sequence;

constexpr char kHexDigits[] = "0123456789abcdef";

template <typename Out> void appendUnicodeEscape(Out& out, std::uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHexDigits[(unit >> shift) & 0xFU];
    }
}

// Records of long inputs are written a piece at a time, so that the memory
// they take does not grow with the input: a NUL byte becomes six.
constexpr std::size_t kPieceSize = 64 * 1024;

// Appends the escaped text to `out`, handing `out` to `spill` whenever it has
// grown past a piece (never, when there is no spill).
template <typename Out, typename Spill>
void appendEscaped(std::string_view text, Out& out, Spill spill) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (out.size() >= kPieceSize) {
            spill(out);
        }
        const std::optional<Utf8Sequence> decoded = Utf8Sequence::at(text, at);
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
}

// A piece of output on the stack: once a record is being written, nothing
// more is allocated, so running out of memory cannot cut a record short.
class Piece {
public:
    void operator+=(char c) { bytes_[size_++] = c; }
    void operator+=(const char* text) {
        while (*text != '\0') {
            bytes_[size_++] = *text++;
        }
    }
    std::size_t size() const { return size_; }
    void spillTo(std::ostream& stream) {
        stream.write(bytes_.data(), static_cast<std::streamsize>(size_));
        size_ = 0;
    }

private:
    // Room for a full piece and the longest escape after it (a surrogate pair).
    std::array<char, kPieceSize + 16> bytes_;
    std::size_t size_ = 0;
};

} // namespace

std::string JsonString::quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    appendEscaped(text, out, [](std::string&) {});
    out += '"';
    return out;
}

void JsonString::writeQuoted(std::ostream& stream, std::string_view text) {
    Piece piece;
    piece += '"';
    appendEscaped(text, piece, [&](Piece& full) { full.spillTo(stream); });
    piece += '"';
    piece.spillTo(stream);
}

bool JsonString::isUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::optional<Utf8Sequence> decoded = Utf8Sequence::at(text, at);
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

void JsonString::writeHex(std::ostream& stream, std::string_view bytes) {
    Piece piece;
    for (const char c : bytes) {
        if (piece.size() >= kPieceSize) {
            piece.spillTo(stream);
        }
        const auto byte = static_cast<unsigned char>(c);
        piece += kHexDigits[byte >> 4];
        piece += kHexDigits[byte & 0xFU];
    }
    piece.spillTo(stream);
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace sorvane::analysis
