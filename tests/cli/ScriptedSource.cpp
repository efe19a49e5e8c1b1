// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "ScriptedSource.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace sorvane::cli::test {

// Counts each call, those at the end included. Two pieces are never joined in one read, however
// large the buffer.
std::size_t ScriptedSource::read(std::span<char> buffer) {
    ++reads_;
    if (next_ == pieces_.size()) {
        if (failsAtEnd_) {
            throw std::system_error(EIO, std::generic_category(), "read");
        }
        return 0;
    }
    const std::string& piece = pieces_[next_];
    // A piece of 10 bytes read into a buffer of 4 comes out as 4, 4 and 2.
    const std::size_t count = std::min(buffer.size(), piece.size() - offset_);
    std::copy_n(piece.data() + offset_, count, buffer.data());
    offset_ += count;
    if (offset_ == piece.size()) {
        ++next_;
        offset_ = 0;
    }
    return count;
}

} // namespace sorvane::cli::test
