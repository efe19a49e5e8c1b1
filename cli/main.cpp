// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/Application.h"
#include "sorvane/cli/FileDescriptorSource.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    try {
        std::ios::sync_with_stdio(false);
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        sorvane::cli::FileDescriptorSource input(STDIN_FILENO);
        sorvane::cli::Application application(input, std::cout, std::cerr,
                                              [](const char* name) { return std::getenv(name); });
        if (::isatty(STDERR_FILENO) == 1) {
            application.showProgressOn(STDERR_FILENO);
        }
        const int status = application.run(arguments);
        std::cout.flush();
        // NFS and CIFS report a quota or a full disk only when the file is
        // closed: the close is checked as each write is.
        if (std::cout && ::close(STDOUT_FILENO) != 0) {
            std::cout.setstate(std::ios::badbit);
        }
        // A failed write (a full disk, a closed pipe) must not pass for success.
        if (application.reportFailedOutput()) {
            return sorvane::cli::Application::kSomeRejected;
        }
        return status;
    } catch (const std::bad_alloc&) {
        // Written without allocating: there is no memory to format with.
        constexpr char kMessage[] = "sorvane-calc: out of memory\n";
        [[maybe_unused]] const auto written = write(STDERR_FILENO, kMessage, std::strlen(kMessage));
        return sorvane::cli::Application::kInputUnread;
    }
}
