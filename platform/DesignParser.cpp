// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "DesignParser.h"

#include "sorvane/platform/EDesignError.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <vector>

namespace sorvane::platform {

namespace {

// Parses the text of a design line by line into a tree of DesignObjects. ParseDesign splits the
// text, gives each line that is neither blank nor a comment to a LineReader, and keeps a stack of
// the objects still open: "object" pushes, "end" pops, and another word starts a property of the
// innermost one. ReadProperty then reads that line again from its start and picks the kind of
// value by its first character. Errors leave as EDesignError with the number of the line being
// read.
bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
// The cast is needed because isalnum is undefined for negative values other than EOF, and bytes
// above 127 are negative where char is signed.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Reads one line; every failure names that line.
class LineReader {
public:
    // Keeps a view of the line and a reference to the source name, so both must outlive the
    // reader.
    LineReader(std::string_view line, const std::string& source, int number)
        : line_(line), source_(source), number_(number) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw EDesignError(source_, number_, what);
    }

    void SkipSpaces() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) {
            ++pos_;
        }
    }
    bool AtEnd() {
        SkipSpaces();
        return pos_ == line_.size();
    }
    // Consumes the character only on a match, but the spaces before it in either case. That lets
    // callers try one character after another.
    bool Take(char c) {
        SkipSpaces();
        if (pos_ < line_.size() && line_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c)) {
            Fail(std::string("expected \"") + c + "\"");
        }
    }
    std::string Name() {
        SkipSpaces();
        if (pos_ == line_.size() || !IsNameStart(line_[pos_])) {
            Fail("expected a name");
        }
        const std::size_t start = pos_;
        while (pos_ < line_.size() && IsNameChar(line_[pos_])) {
            ++pos_;
        }
        return std::string(line_.substr(start, pos_ - start));
    }
    // A dot counts only right after a name: "Font.Style" is read whole, while "Font .Style" stops
    // after "Font" and the property then fails for want of "=".
    std::string DottedName() {
        std::string name = Name();
        while (pos_ < line_.size() && line_[pos_] == '.') {
            ++pos_;
            name += "." + Name();
        }
        return name;
    }
    // Gives '\0' at the end of the line. No kind of value starts with it, so in ReadProperty a
    // missing value ends in Name() failing with "expected a name".
    char Peek() {
        SkipSpaces();
        return pos_ < line_.size() ? line_[pos_] : '\0';
    }
    // Digits, with at most one sign written right before them: "--5", "+-7"
    // and "- 9" are not numbers. (from_chars alone would take a second
    // minus, and skipping spaces after the sign would take "- 9".)
    std::int64_t Integer() {
        SkipSpaces();
        bool negative = false;
        if (pos_ < line_.size() && (line_[pos_] == '-' || line_[pos_] == '+')) {
            negative = line_[pos_] == '-';
            ++pos_;
        }
        if (pos_ == line_.size() || !std::isdigit(static_cast<unsigned char>(line_[pos_]))) {
            Fail("expected a whole number");
        }
        // The digits are read without their sign, so value is never negative and negating it
        // cannot overflow. Digits too large for 64 bits make from_chars report an error. Reading
        // stops at the first other character: "12ab" gives 12 and leaves "ab" for the caller to
        // reject.
        std::int64_t value = 0;
        const char* first = line_.data() + pos_;
        const char* last = line_.data() + line_.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc()) {
            Fail("expected a whole number");
        }
        pos_ += static_cast<std::size_t>(end - first);
        return negative ? -value : value;
    }
    // 'text' segments and #n character codes, joined without separators.
    std::string QuotedText() {
        // For 'It''s'#33 the first quote opens a segment, the doubled one adds a single quote, the
        // next closes the segment and #33 adds "!", giving It's! as the result. A space between
        // segments ends the text, and ReadProperty rejects what follows.
        std::string text;
        while (pos_ < line_.size() && (line_[pos_] == '\'' || line_[pos_] == '#')) {
            if (line_[pos_] == '#') {
                ++pos_;
                const std::int64_t code = Integer();
                // A code adds exactly one byte. AsString later decodes the text as UTF-8, where a
                // lone byte above 127 is not a character.
                if (code < 0 || code > 127) {
                    Fail("character code out of range");
                }
                text += static_cast<char>(code);
                continue;
            }
            ++pos_;
            for (;;) {
                if (pos_ == line_.size()) {
                    Fail("unterminated text");
                }
                const char c = line_[pos_++];
                if (c == '\'') {
                    // A second quote right after the first stands for one quote in the text; only
                    // a single one closes the segment.
                    if (pos_ < line_.size() && line_[pos_] == '\'') {
                        ++pos_;
                        text += '\'';
                        continue;
                    }
                    break;
                }
                text += c;
            }
        }
        return text;
    }

private:
    std::string_view line_;
    const std::string& source_;
    int number_;
    // Never passes line_.size(); each method compares the two before it reads line_[pos_].
    std::size_t pos_ = 0;
};

DesignProperty ReadProperty(LineReader& reader, const std::string& source, int number) {
    std::string name = reader.DottedName();
    reader.Expect('=');
    using Kind = DesignProperty::Kind;
    const char first = reader.Peek();
    Kind kind;
    std::string text;
    std::int64_t integer = 0;
    std::vector<std::string> set;
    if (first == '\'' || first == '#') {
        kind = Kind::String;
        text = reader.QuotedText();
    } else if (first == '-' || first == '+' || std::isdigit(static_cast<unsigned char>(first))) {
        kind = Kind::Integer;
        integer = reader.Integer();
    } else if (reader.Take('[')) {
        kind = Kind::Set;
        // An empty set "[]" ends here. Otherwise a name must follow each comma, so "[fsBold,]"
        // fails in Name().
        if (!reader.Take(']')) {
            do {
                set.push_back(reader.Name());
            } while (reader.Take(','));
            reader.Expect(']');
        }
    } else {
        kind = Kind::Identifier;
        text = reader.Name();
    }
    if (!reader.AtEnd()) {
        reader.Fail("unexpected text after the value of \"" + name + "\"");
    }
    return DesignProperty(std::move(name), kind, std::move(text), integer, std::move(set), source,
                          number);
}

} // namespace

DesignObject ParseDesign(std::string_view text, const std::string& source) {
    std::optional<DesignObject> root;
    // The path from the root to the innermost open object, as pointers into the tree. They stay
    // valid because a children vector grows only while its owner is the innermost one: growth may
    // move closed siblings, whose pointers are already popped, but no object that is still open.
    std::vector<DesignObject*> open;
    bool rootClosed = false;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        start = end + 1;
        ++number;

        LineReader reader(line, source, number);
        // AtEnd must be tested first: on a blank line find_first_not_of returns npos, and substr
        // would throw. Since such lines are skipped before the rootClosed test, blanks and
        // comments may also follow the last "end".
        if (reader.AtEnd() || line.substr(line.find_first_not_of(" \t")).starts_with("//")) {
            continue;
        }
        if (rootClosed) {
            reader.Fail("text after the end of the design");
        }
        const std::string word = reader.DottedName();
        if (word == "object") {
            DesignObject object;
            object.line = number;
            object.name = reader.Name();
            reader.Expect(':');
            object.className = reader.Name();
            if (!reader.AtEnd()) {
                reader.Fail("unexpected text after the class name");
            }
            if (open.empty()) {
                root = std::move(object);
                open.push_back(&*root);
            } else {
                open.back()->children.push_back(std::move(object));
                open.push_back(&open.back()->children.back());
            }
        } else if (word == "end") {
            if (open.empty() || !reader.AtEnd()) {
                reader.Fail("unexpected \"end\"");
            }
            open.pop_back();
            // Set once the root object itself is closed, so a design has exactly one root.
            rootClosed = open.empty();
        } else {
            if (open.empty()) {
                reader.Fail("a property outside of any object");
            }
            if (!open.back()->children.empty()) {
                reader.Fail("properties of \"" + open.back()->name +
                            "\" must come before the objects it holds");
            }
            // Re-read the line from its start: the name was the property's.
            LineReader propertyReader(line, source, number);
            open.back()->properties.push_back(ReadProperty(propertyReader, source, number));
        }
    }
    if (!root) {
        throw EDesignError(source, number, "the design holds no object");
    }
    if (!open.empty()) {
        throw EDesignError(source, number, "\"" + open.back()->name + "\" has no \"end\"");
    }
    // The move is spelled out because *root is not a local variable by itself; without it the
    // whole tree would be copied.
    return std::move(*root);
}

} // namespace sorvane::platform
