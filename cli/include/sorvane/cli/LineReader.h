// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/ByteSource.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane::cli {

// Batch mode's input split into lines, in memory bounded by the longest line
// it keeps. A line ends at LF; one CR before the LF, or a last CR at the end
// of the input, belongs to the line end. A line longer than the limit is not
// kept: only its start and its length are, and the rest is read and dropped,
// so such a line takes no more memory than a short one. The same happens
// when there is no memory left for a line.
class LineReader {
public:
    // Long enough for any value a person or a program would write, short
    // enough that a line of it fits in memory several times over.
    static constexpr std::size_t kLongestLine = std::size_t{16} * 1024 * 1024;
    // How much of a line that is not kept its record shows.
    static constexpr std::size_t kShownStart = 32;

    enum class Kept {
        Whole,      // text() is the whole line
        TooLong,    // text() is its start only
        OutOfMemory // text() is its start only
    };

    explicit LineReader(ByteSource& source, std::size_t longestLine = kLongestLine);

    // Reads the next line; false at the end of the input. Throws
    // std::system_error when the input fails; the line being read then is
    // lost, the ones before it are not.
    bool next();

    std::string_view text() const { return line_; }
    // The line's length in bytes, without its line end, kept or not.
    std::size_t length() const { return length_; }
    Kept kept() const { return kept_; }

    // Lines read to their end so far.
    std::size_t lineCount() const { return lineCount_; }

private:
    bool fill();
    void append(std::string_view bytes);
    void dropAllButStart(Kept reason);

    ByteSource& source_;
    std::size_t longestLine_;
    std::array<char, 64 * 1024> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    std::string line_;
    std::size_t length_ = 0;
    bool lastWasCr_ = false;
    Kept kept_ = Kept::Whole;
    std::size_t lineCount_ = 0;
};

} // namespace sorvane::cli
