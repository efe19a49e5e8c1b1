#include "cli/TextReport.h"

#include "cli/ResultCaptions.h"

#include <algorithm>

namespace cli {

namespace {

// A terminal acts on control characters instead of showing them: an escape
// sequence in a pasted value could recolour, move or retitle it. They are
// written as escapes, and the backslash too, so that an escape written out
// cannot be mistaken for one typed.
std::string Visible(std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, the C1 controls, which some terminals obey
            // in UTF-8 too (U+009B starts a sequence like ESC [).
            const auto code = static_cast<unsigned char>(text[++i]);
            shown += "\\u00";
            shown += kHex[code >> 4];
            shown += kHex[code & 0xF];
        } else {
            shown += text[i];
        }
    }
    return shown;
}

} // namespace

std::string TextReport::format(std::string_view input, const Evaluation& evaluation) {
    std::string report;
    report += kInputCaption;
    report += ": ";
    report += Visible(input);
    report += '\n';
    switch (evaluation.outcome()) {
    case Evaluation::Outcome::Computed: {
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
    case Evaluation::Outcome::Failed:
        report += Visible(evaluation.shownMessage());
        report += '\n';
        break;
    }
    return report;
}

} // namespace cli
