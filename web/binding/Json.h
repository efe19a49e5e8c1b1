// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The few JSON pieces the page's binding writes: its answers travel to the
// page as one JSON text each, so that a call returns one string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvane::web {

// A JSON string literal; bytes are passed through (the texts are UTF-8).
std::string JsonString(std::string_view text);
// A JSON number with the digits that read back as the same double; null for
// NaN and infinities, which JSON cannot carry.
std::string JsonNumber(double value);
std::string JsonStrings(const std::vector<std::string>& texts);

} // namespace sorvane::web
