// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sorvane::cli::test {

// Reads back the records sorvane-calc writes: objects whose values are
// strings, numbers, arrays, objects or null (no true or false). Written from RFC 8259,
// independently of the writer, so that a round trip through both proves the escaping.
struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;
struct JsonValue {
    std::variant<std::string, JsonObject, double, JsonArray, std::nullptr_t> value;
    bool operator==(const JsonValue&) const = default;
};

// The object of a whole record, or nothing when the text is not exactly one
// such object.
std::optional<JsonObject> ReadJsonObject(std::string_view text);

// The string member `key`, or nothing.
std::optional<std::string> StringMember(const JsonObject& object, const std::string& key);

// The integer member `key`, or nothing.
std::optional<std::uint64_t> NumberMember(const JsonObject& object, const std::string& key);

// The lines of a program's output, without their line ends: one JSON Lines
// record each in batch mode.
std::vector<std::string> SplitLines(const std::string& text);

} // namespace sorvane::cli::test
