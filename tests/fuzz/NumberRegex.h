// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <string_view>

namespace fuzz {

// The number grammar as a regular expression. Compiled apart from the
// fuzzer, without coverage counters: the regex engine's own branches would
// otherwise drown the core's in the fuzzer's feedback and eat its time.
// std::regex recurses once per character; give it short texts only.
bool RegexMatchesNumber(std::string_view text, char separator);

} // namespace fuzz
