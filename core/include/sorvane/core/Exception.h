// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <exception>
#include <string>

namespace sorvane::core {

// The root of every error the system raises. Errors carry the text the user
// will read; the application's dispatch shows it in the error box.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);

    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

} // namespace sorvane::core
