// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/Exception.h"

namespace sorvane::core {

// A number beyond the range of single precision.
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

} // namespace sorvane::core
