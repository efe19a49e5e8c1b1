// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/DesignProperty.h"

#include <string>
#include <vector>

namespace sorvane::platform {

// One "object Name: TClass ... end" block of a stored design: its own
// properties in the order written, then the objects it holds.
struct DesignObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<DesignProperty> properties;
    std::vector<DesignObject> children;
};

} // namespace sorvane::platform
