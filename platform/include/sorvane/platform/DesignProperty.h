// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane::platform {

// One "Name = value" line of a stored design. The accessors check the kind of
// value a property expects and reject anything else with the line it came
// from.
class DesignProperty {
public:
    enum class Kind { Integer, String, Identifier, Set };

    DesignProperty(std::string name, Kind kind, std::string text, std::int64_t integer,
                   std::vector<std::string> set, std::string source, int line);

    const std::string& Name() const { return name_; }
    int Line() const { return line_; }
    const std::string& Source() const { return source_; }

    int AsInt() const;
    QString AsString() const;
    bool AsBool() const;
    const std::string& AsIdentifier() const;
    const std::vector<std::string>& AsSet() const;

    // Looks the identifier up with one of the name tables of the enumerated
    // settings; an unknown name fails with the line.
    template <typename Lookup> auto AsEnum(Lookup lookup) const {
        const auto value = lookup(AsIdentifier());
        if (!value) {
            RejectValue();
        }
        return *value;
    }

    [[noreturn]] void RejectProperty(const char* className) const;
    [[noreturn]] void RejectValue() const;
    [[noreturn]] void Reject(const std::string& what) const;

private:
    [[noreturn]] void RejectKind(const char* expected) const;
    std::string Spelled() const;

    std::string name_;
    Kind kind_;
    std::string text_;
    std::int64_t integer_ = 0;
    std::vector<std::string> set_;
    std::string source_;
    int line_ = 0;
};

} // namespace sorvane::platform
