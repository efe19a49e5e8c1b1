// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/ByteSource.h"

namespace sorvane::cli {

// An open file descriptor, read with read(2) and retried on EINTR. Its
// errors (EIO, EISDIR, EBADF for a closed standard input, ...) are thrown
// with their errno.
class FileDescriptorSource : public ByteSource {
public:
    explicit FileDescriptorSource(int fd) : fd_(fd) {}

    std::size_t read(std::span<char> buffer) override;

private:
    int fd_;
};

} // namespace sorvane::cli
