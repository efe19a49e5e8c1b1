// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/TextReport.h"

#include "sorvane/cli/ResultCaptions.h"
#include "sorvane/core/TerminalText.h"

#include <algorithm>

namespace sorvane::cli {

std::string TextReport::format(std::string_view input, const Evaluation& evaluation) {
    std::string report;
    report += kInputCaption;
    report += ": ";
    report += core::TerminalText::visible(input);
    report += '\n';
    switch (evaluation.outcome()) {
    case Evaluation::Outcome::Calculated: {
        // Values start in one column, as they do in the window.
        std::size_t width = 0;
        for (const ResultCaption& caption : kResultCaptions) {
            width = std::max(width, caption.caption.size());
        }
        for (std::size_t i = 0; i < kResultCaptions.size(); ++i) {
            report += kResultCaptions[i].caption;
            report += ':';
            report.append(width - kResultCaptions[i].caption.size() + 1, ' ');
            report += evaluation.texts()[i];
            report += '\n';
        }
        break;
    }
    case Evaluation::Outcome::OutOfRange:
        report += kRangeWarning;
        report += '\n';
        break;
    case Evaluation::Outcome::Invalid:
    case Evaluation::Outcome::Overflow:
        report += core::TerminalText::visible(evaluation.shownMessage());
        report += '\n';
        break;
    }
    return report;
}

} // namespace sorvane::cli
