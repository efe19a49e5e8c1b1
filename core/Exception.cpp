// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/Exception.h"

#include <utility>

namespace sorvane::core {

Exception::Exception(std::string message) : message_(std::move(message)) {}

} // namespace sorvane::core
