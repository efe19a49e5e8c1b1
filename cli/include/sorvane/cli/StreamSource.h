// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/ByteSource.h"

#include <iosfwd>

namespace sorvane::cli {

// A std::istream as a byte source, for the tests and for callers that hold
// their input in memory. A stream that goes bad (its buffer failed or threw)
// is reported as a failure, not as the end of the input.
class StreamSource : public ByteSource {
public:
    explicit StreamSource(std::istream& stream) : stream_(stream) {}

    std::size_t read(std::span<char> buffer) override;

private:
    std::istream& stream_;
};

} // namespace sorvane::cli
