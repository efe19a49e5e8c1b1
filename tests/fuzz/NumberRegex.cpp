// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "NumberRegex.h"

#include <regex>

namespace fuzz {

// Matches the whole text, spaces around the number included, against one of two patterns that
// differ in their decimal separator; anything but '.' selects the comma.
bool RegexMatchesNumber(std::string_view text, char separator) {
    static const std::regex point(R"( *[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]*)([eE][+-]?[0-9]*)? *)");
    static const std::regex comma(R"( *[+-]?([0-9]+(,[0-9]*)?|,[0-9]*)([eE][+-]?[0-9]*)? *)");
    return std::regex_match(text.begin(), text.end(), separator == '.' ? point : comma);
}

} // namespace fuzz
