// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/EDesignError.h"

namespace sorvane::platform {

EDesignError::EDesignError(const std::string& source, int line, const std::string& what)
    : core::Exception(source + ", line " + std::to_string(line) + ": " + what) {}

} // namespace sorvane::platform
