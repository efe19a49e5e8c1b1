// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/Evaluation.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sorvane::cli {

// One line of batch output: a JSON object that echoes the input and gives
// the outcome, for example
//   {"input":"100","outcome":"computed","results":{"R2":"10.00",...,"C4":"0.2200"}}
//   {"input":"0","outcome":"out_of_range","warning":"Please, check the introduced resistance!"}
//   {"input":"abc","outcome":"invalid","message":"'abc' is not a valid floating point value."}
// "outcome" is one of computed, out_of_range, invalid, overflow, error. When
// the input is not well-formed UTF-8, "input_hex" follows "input" with the
// exact bytes.
//
// A line the program did not keep, being longer than it reads or beyond the
// memory left, gets a record with the line's start and length instead:
//   {"input_start":"0000","input_length":104857600,"outcome":"invalid","message":"..."}
// "input_start_hex" follows "input_start" as "input_hex" follows "input".
class BatchRecord {
public:
    enum class Unkept {
        TooLong,    // outcome invalid
        OutOfMemory // outcome error
    };

    // Without the line end.
    // `extraMembers` (",\"name\":value...") goes last, after the members
    // above, which keep their order.
    static std::string format(std::string_view input, const Evaluation& evaluation,
                              std::string_view extraMembers = {});

    // The same, written to the stream a piece at a time so that a long input
    // takes no more memory than it already does. Everything that needs
    // memory is made before the first byte is written, so running out of
    // memory leaves no half record.
    static void write(std::ostream& stream, std::string_view input, const Evaluation& evaluation,
                      std::string_view extraMembers = {});

    // Without the line end; `start` is the beginning of the line, `length`
    // its whole length and `longest` the longest line read.
    static void writeUnkept(std::ostream& stream, std::string_view start, std::size_t length,
                            Unkept reason, std::size_t longest);
};

} // namespace sorvane::cli
