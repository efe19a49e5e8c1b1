// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/BatchRecord.h"

#include "sorvane/cli/JsonString.h"
#include "sorvane/cli/ResultCaptions.h"

namespace sorvane::cli {

namespace {

std::string_view outcomeName(Evaluation::Outcome outcome) {
    switch (outcome) {
    case Evaluation::Outcome::Computed:
        return "computed";
    case Evaluation::Outcome::OutOfRange:
        return "out_of_range";
    case Evaluation::Outcome::Invalid:
        return "invalid";
    case Evaluation::Outcome::Overflow:
        return "overflow";
    case Evaluation::Outcome::Failed:
        break;
    }
    return "error";
}

} // namespace

std::string BatchRecord::format(std::string_view input, const Evaluation& evaluation) {
    std::string record = "{\"input\":" + JsonString::quote(input);
    if (!JsonString::isUtf8(input)) {
        record += ",\"input_hex\":\"" + JsonString::hex(input) + '"';
    }
    record += ",\"outcome\":\"";
    record += outcomeName(evaluation.outcome());
    record += '"';
    switch (evaluation.outcome()) {
    case Evaluation::Outcome::Computed:
        record += ",\"results\":{";
        for (std::size_t i = 0; i < kResultCaptions.size(); ++i) {
            if (i > 0) {
                record += ',';
            }
            record += JsonString::quote(kResultCaptions[i].element);
            record += ':';
            record += JsonString::quote(evaluation.texts()[i]);
        }
        record += '}';
        break;
    case Evaluation::Outcome::OutOfRange:
        record += ",\"warning\":" + JsonString::quote(kRangeWarning);
        break;
    case Evaluation::Outcome::Invalid:
    case Evaluation::Outcome::Overflow:
    case Evaluation::Outcome::Failed:
        record += ",\"message\":" + JsonString::quote(evaluation.shownMessage());
        break;
    }
    record += '}';
    return record;
}

} // namespace sorvane::cli
