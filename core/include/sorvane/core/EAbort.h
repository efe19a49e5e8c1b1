// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/Exception.h"

namespace sorvane::core {

// The silent error: the dispatch drops it without a word.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

} // namespace sorvane::core
