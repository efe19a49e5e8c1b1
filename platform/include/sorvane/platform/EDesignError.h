// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/Exception.h"

#include <string>

namespace sorvane::platform {

// A stored design that cannot be built: its message names the design and the
// line, so that a broken design is found from the error box alone.
class EDesignError : public core::Exception {
public:
    EDesignError(const std::string& source, int line, const std::string& what);
};

} // namespace sorvane::platform
