// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/DesignProperty.h"

#include "sorvane/platform/EDesignError.h"

#include <limits>
#include <utility>

namespace sorvane::platform {

// Holds one parsed property and hands its value out in the type a component asks for. Each As
// method first checks the kind the parser recorded, then, where needed, the value. The Reject
// methods word the message and all end in Reject, which throws EDesignError with the source and
// line stored here, so a component can refuse a property without knowing where it was written.
DesignProperty::DesignProperty(std::string name, Kind kind, std::string text, std::int64_t integer,
                               std::vector<std::string> set, std::string source, int line)
    : name_(std::move(name)), kind_(kind), text_(std::move(text)), integer_(integer),
      set_(std::move(set)), source_(std::move(source)), line_(line) {}

int DesignProperty::AsInt() const {
    if (kind_ != Kind::Integer) {
        RejectKind("a whole number");
    }
    // The parser reads 64 bits, so 3000000000 gets this far; it is refused here instead of being
    // cut down by the cast.
    if (integer_ < std::numeric_limits<int>::min() || integer_ > std::numeric_limits<int>::max()) {
        RejectValue();
    }
    return static_cast<int>(integer_);
}

QString DesignProperty::AsString() const {
    if (kind_ != Kind::String) {
        RejectKind("a quoted text");
    }
    return QString::fromStdString(text_);
}

bool DesignProperty::AsBool() const {
    if (kind_ != Kind::Identifier) {
        RejectKind("True or False");
    }
    // The spelling is exact: "true" is a name as well, but is rejected as a value.
    if (text_ == "True") {
        return true;
    }
    if (text_ == "False") {
        return false;
    }
    // No return follows, because RejectValue always leaves by an exception.
    RejectValue();
}

// The reference points into this property and is valid only as long as it lives.
const std::string& DesignProperty::AsIdentifier() const {
    if (kind_ != Kind::Identifier) {
        RejectKind("a name");
    }
    return text_;
}

const std::vector<std::string>& DesignProperty::AsSet() const {
    if (kind_ != Kind::Set) {
        RejectKind("a set in brackets");
    }
    return set_;
}

void DesignProperty::RejectProperty(const char* className) const {
    Reject("unknown property \"" + name_ + "\" of " + className);
}

void DesignProperty::RejectValue() const {
    Reject("unknown value " + Spelled() + " of property \"" + name_ + "\"");
}

void DesignProperty::RejectKind(const char* expected) const {
    Reject("property \"" + name_ + "\" expects " + expected + ", not " + Spelled());
}

void DesignProperty::Reject(const std::string& what) const {
    throw EDesignError(source_, line_, what);
}

std::string DesignProperty::Spelled() const {
    switch (kind_) {
    case Kind::Integer:
        return std::to_string(integer_);
    case Kind::String:
        return "'" + text_ + "'";
    case Kind::Identifier:
        return text_;
    case Kind::Set: {
        std::string spelled = "[";
        for (const auto& item : set_) {
            // A size above 1 means that something already follows the bracket, so the first item
            // gets no comma: "[fsBold, fsItalic]".
            spelled += (spelled.size() > 1 ? ", " : "") + item;
        }
        return spelled + "]";
    }
    }
    return {};
}

} // namespace sorvane::platform
