// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cstddef>
#include <span>

namespace sorvane::cli {

// Where batch mode reads its input from. The program reads standard input
// with read(2) (FileDescriptorSource), which tells the end of the input from
// a failure; the tests hand in a stream or a source that fails on purpose.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Reads at least one byte into `buffer` unless the input has ended, as
    // read(2) does: returns the number read, 0 at the end of the input.
    // Throws std::system_error when the input cannot be read.
    virtual std::size_t read(std::span<char> buffer) = 0;
};

} // namespace sorvane::cli
