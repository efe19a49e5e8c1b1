// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/ByteSource.h"

#include <string>
#include <vector>

namespace sorvane::cli::test {

// Hands out the given pieces, one per read, then the end of the input, or
// a failure (EIO) when `failsAtEnd` is set.
class ScriptedSource : public ByteSource {
public:
    ScriptedSource(std::vector<std::string> pieces, bool failsAtEnd)
        : pieces_(std::move(pieces)), failsAtEnd_(failsAtEnd) {}

    std::size_t read(std::span<char> buffer) override;

    std::size_t reads() const { return reads_; }

private:
    std::vector<std::string> pieces_;
    bool failsAtEnd_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;
    std::size_t reads_ = 0;
};

} // namespace sorvane::cli::test
