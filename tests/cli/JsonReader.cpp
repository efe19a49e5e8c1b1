// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "JsonReader.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace sorvane::cli::test {

namespace {

// Recursive descent with one cursor, at_. A read function starts at the cursor and on success
// leaves it just past what it took. After a failure the cursor stays where reading stopped, so an
// empty result has to be passed straight up and no other reading tried. Blanks between tokens are
// not skipped: a record containing them is refused.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<JsonObject> wholeObject() {
        auto object = readObject();
        // Anything after the closing brace makes the record invalid, even a line end, so lines
        // have to be split before they are read.
        if (!object || at_ != text_.size()) {
            return std::nullopt;
        }
        return object;
    }

private:
    // Moves the cursor only on a match, so a failed take can be followed by a try for another
    // character, and at the end of the text it is simply false.
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    std::optional<std::uint32_t> readHex4() {
        // The subtraction cannot wrap, because at_ never passes the size of the text.
        if (text_.size() - at_ < 4) {
            return std::nullopt;
        }
        std::uint32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            // Makes room for the next digit, highest first: 20ac grows as 0x2, 0x20, 0x20a,
            // 0x20ac.
            unit <<= 4;
            if (c >= '0' && c <= '9') {
                unit |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                unit |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                unit |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return unit;
    }

    // The size of the code point picks one to four bytes. For 0xE9 the two-byte form gives 0xC0 |
    // 3 = 0xC3 and 0x80 | 0x29 = 0xA9. Surrogates are not checked here; readString keeps them out.
    static void appendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Succeeds only at an unescaped closing quote; running out of text means the string was never
    // closed. Bytes from 0x20 up are copied as they are, without a check that they form UTF-8.
    std::optional<std::string> readString() {
        if (!take('"')) {
            return std::nullopt;
        }
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                return out;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would be refused as controls.
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt; // controls must be escaped
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character has nothing to escape, and the switch below would
            // read past the end.
            if (at_ == text_.size()) {
                return std::nullopt;
            }
            switch (text_[at_++]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto unit = readHex4();
                if (!unit) {
                    return std::nullopt;
                }
                std::uint32_t cp = *unit;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (!take('\\') || !take('u')) {
                        return std::nullopt;
                    }
                    auto low = readHex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                        return std::nullopt;
                    }
                    // Each half carries ten bits: d83d and de00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    // A second half without a first one stands for no character.
                    return std::nullopt;
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // RFC 8259: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    std::optional<double> readNumber() {
        const std::size_t start = at_;
        // Returns how many digits it passed; zero tells the caller that a required digit is
        // absent.
        auto digits = [this] {
            const std::size_t first = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                ++at_;
            }
            return at_ - first;
        };
        take('-');
        const std::size_t whole = digits();
        // at_ - whole is the first digit, after any minus. So "0" and "-0.5" pass, while "012" is
        // refused for its leading zero.
        if (whole == 0 || (whole > 1 && text_[at_ - whole] == '0')) {
            return std::nullopt;
        }
        if (take('.') && digits() == 0) {
            return std::nullopt;
        }
        if (take('e') || take('E')) {
            // Takes at most one sign: in "1e+-5" the minus is left over, no digit is found and the
            // number is refused.
            if (!take('+')) {
                take('-');
            }
            if (digits() == 0) {
                return std::nullopt;
            }
        }
        // The syntax has to be checked before this point, since stod by itself would also take
        // leading blanks, hexadecimal or "inf", and would ignore trailing characters.
        return std::stod(std::string(text_.substr(start, at_ - start)));
    }

    // The first character decides the kind of value. What fits no other branch goes to readString,
    // which refuses it for want of a quote; true and false end there.
    std::optional<JsonValue> readValue() {
        JsonValue value;
        if (at_ >= text_.size()) {
            return std::nullopt;
        }
        const char c = text_[at_];
        // Only the prefix is compared. In "nullx" the x stays unread, and the caller fails on it
        // because it expects a comma or a closing bracket.
        if (text_.substr(at_).starts_with("null")) {
            at_ += 4;
            value.value = nullptr;
        } else if (c == '{') {
            auto inner = readObject();
            if (!inner) {
                return std::nullopt;
            }
            value.value = std::move(*inner);
        } else if (c == '[') {
            ++at_;
            JsonArray array;
            // The empty array is settled before the loop, so a comma must be followed by a value
            // and "[1,]" is refused.
            if (!take(']')) {
                do {
                    auto element = readValue();
                    if (!element) {
                        return std::nullopt;
                    }
                    array.push_back(std::move(*element));
                } while (take(','));
                if (!take(']')) {
                    return std::nullopt;
                }
            }
            value.value = std::move(array);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            auto number = readNumber();
            if (!number) {
                return std::nullopt;
            }
            value.value = *number;
        } else {
            auto text = readString();
            if (!text) {
                return std::nullopt;
            }
            value.value = std::move(*text);
        }
        return value;
    }

    // Also called by readValue for nested objects. As with arrays, the empty object is settled
    // first, so a comma before the closing brace fails for lack of a key.
    std::optional<JsonObject> readObject() {
        if (!take('{')) {
            return std::nullopt;
        }
        JsonObject object;
        if (take('}')) {
            return object;
        }
        do {
            auto key = readString();
            if (!key || !take(':')) {
                return std::nullopt;
            }
            auto value = readValue();
            if (!value) {
                return std::nullopt;
            }
            if (!object.emplace(std::move(*key), std::move(*value)).second) {
                return std::nullopt; // a key twice would be ambiguous
            }
        } while (take(','));
        if (!take('}')) {
            return std::nullopt;
        }
        return object;
    }

    // A view of the caller's text, which has to outlive the Reader.
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

// The result holds its own strings, so it may outlive the text.
std::optional<JsonObject> ReadJsonObject(std::string_view text) {
    return Reader(text).wholeObject();
}

// A member of another type, null included, gives the same empty result as an absent key.
std::optional<std::string> StringMember(const JsonObject& object, const std::string& key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&found->second.value)) {
        return *text;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> NumberMember(const JsonObject& object, const std::string& key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    // Counts are whole numbers far below 2^53, so a double holds them exactly.
    const auto* number = std::get_if<double>(&found->second.value);
    // The range is tested before the cast, because converting a double that does not fit the
    // integer type is undefined. The cast drops any fraction, so 1.5 becomes 1, differs from the
    // original and is refused.
    if (number == nullptr || *number < 0 || *number > 9007199254740992.0 ||
        *number != static_cast<double>(static_cast<std::uint64_t>(*number))) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*number);
}

// A final line without a line end still counts, and a line end at the very end adds no empty line:
// "a\n\nb\n" gives "a", "" and "b". A carriage return stays in the line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace sorvane::cli::test
