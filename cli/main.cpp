// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/Application.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    sorvane::cli::Application application(std::cin, std::cout, std::cerr,
                                          [](const char* name) { return std::getenv(name); });
    const int status = application.run(arguments);
    std::cout.flush();
    // A failed write (a full disk, a closed pipe) must not pass for success.
    return std::cout ? status : sorvane::cli::Application::kSomeRejected;
}
