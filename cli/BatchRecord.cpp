// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/BatchRecord.h"

#include "sorvane/analysis/JsonString.h"
#include "sorvane/cli/ResultCaptions.h"

#include <ostream>
#include <sstream>

namespace sorvane::cli {

namespace {

std::string_view outcomeName(Evaluation::Outcome outcome) {
    switch (outcome) {
    case Evaluation::Outcome::Calculated:
        return "computed";
    case Evaluation::Outcome::OutOfRange:
        return "out_of_range";
    case Evaluation::Outcome::Invalid:
        return "invalid";
    case Evaluation::Outcome::Overflow:
        return "overflow";
    }
    return "error";
}

} // namespace

std::string BatchRecord::format(std::string_view input, const Evaluation& evaluation,
                                std::string_view extraMembers) {
    std::ostringstream record;
    write(record, input, evaluation, extraMembers);
    return record.str();
}

void BatchRecord::write(std::ostream& stream, std::string_view input, const Evaluation& evaluation,
                        std::string_view extraMembers) {
    // The message repeats an invalid input, so it is as long as the input.
    const std::string message = evaluation.computed() ? "" : evaluation.shownMessage();
    const bool utf8 = analysis::JsonString::isUtf8(input);
    stream << "{\"input\":";
    analysis::JsonString::writeQuoted(stream, input);
    if (!utf8) {
        stream << ",\"input_hex\":\"";
        analysis::JsonString::writeHex(stream, input);
        stream << '"';
    }
    stream << ",\"outcome\":\"" << outcomeName(evaluation.outcome()) << '"';
    switch (evaluation.outcome()) {
    case Evaluation::Outcome::Calculated:
        stream << ",\"results\":{";
        for (std::size_t i = 0; i < kResultCaptions.size(); ++i) {
            if (i > 0) {
                stream << ',';
            }
            analysis::JsonString::writeQuoted(stream, kResultCaptions[i].element);
            stream << ':';
            analysis::JsonString::writeQuoted(stream, evaluation.texts()[i]);
        }
        stream << '}';
        break;
    case Evaluation::Outcome::OutOfRange:
        stream << ",\"warning\":";
        analysis::JsonString::writeQuoted(stream, kRangeWarning);
        break;
    case Evaluation::Outcome::Invalid:
    case Evaluation::Outcome::Overflow:
        stream << ",\"message\":";
        analysis::JsonString::writeQuoted(stream, message);
        break;
    }
    stream << extraMembers << '}';
}

void BatchRecord::writeUnkept(std::ostream& stream, std::string_view start, std::size_t length,
                              Unkept reason, std::size_t longest) {
    std::string record = "{\"input_start\":" + analysis::JsonString::quote(start);
    if (!analysis::JsonString::isUtf8(start)) {
        record += ",\"input_start_hex\":\"" + analysis::JsonString::hex(start) + '"';
    }
    record += ",\"input_length\":" + std::to_string(length);
    if (reason == Unkept::TooLong) {
        record += ",\"outcome\":\"invalid\",\"message\":\"The line is " + std::to_string(length) +
                  " bytes long; the longest line read is " + std::to_string(longest) + " bytes.\"}";
    } else {
        record += ",\"outcome\":\"error\",\"message\":\"Out of memory for a line of " +
                  std::to_string(length) + " bytes.\"}";
    }
    stream << record;
}

} // namespace sorvane::cli
