// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/FileDescriptorSource.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace sorvane::cli {

std::size_t FileDescriptorSource::read(std::span<char> buffer) {
    for (;;) {
        const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "read");
        }
    }
}

} // namespace sorvane::cli
