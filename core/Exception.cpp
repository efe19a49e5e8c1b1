// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "Exception.h"

#include <utility>

namespace core {

Exception::Exception(std::string message) : message_(std::move(message)) {}

} // namespace core
