// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/StreamSource.h"

#include <istream>
#include <system_error>

namespace sorvane::cli {

std::size_t StreamSource::read(std::span<char> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    // Only what is there already, or else one character: a conversation
    // through a pipe must not wait for a whole buffer.
    std::streamsize count =
        stream_.rdbuf() != nullptr && stream_.good()
            ? stream_.readsome(buffer.data(), static_cast<std::streamsize>(buffer.size()))
            : 0;
    if (count == 0 && stream_.good()) {
        const auto c = stream_.get();
        if (stream_.good()) {
            buffer[0] = static_cast<char>(c);
            count = 1;
        }
    }
    if (stream_.bad()) {
        throw std::system_error(std::make_error_code(std::io_errc::stream), "read");
    }
    return static_cast<std::size_t>(count);
}

} // namespace sorvane::cli
