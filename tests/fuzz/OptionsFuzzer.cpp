// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Any arguments through the option reading of sorvane-calc, as the program
// reads them: the analysis options taken out, the plain command line, then
// the analysis settings. The input is split at NUL bytes into arguments.
// Beyond surviving (no exception may escape):
// - a usage error shows nothing a terminal would obey or reorder: it is
//   well-formed UTF-8 without C0 or C1 controls, DEL, bidirectional
//   controls or line and paragraph separators;
// - accepted settings are within the ranges the options promise.

#include "sorvane/cli/AnalysisOptions.h"
#include "sorvane/cli/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Cuts the input into arguments and takes them through three stages in a fixed order: extract,
// parse, settings. The second stage works on the arguments the first leaves over, and the third
// needs the parsed command line for its separator. A usage error at a stage ends the run once its
// text has been decoded and checked, so the range check sees only settings that came without an
// error. A broken property or an escaped exception ends in Fail, which prints the arguments and
// aborts.
[[noreturn]] void Fail(const char* what, const std::vector<std::string>& arguments,
                       std::string_view detail) {
    // A string_view need not end in a NUL, so the detail is printed by its length.
    std::fprintf(stderr, "\n%s\n%.*s\narguments:", what, static_cast<int>(detail.size()),
                 detail.data());
    for (const std::string& argument : arguments) {
        std::fputs(" \"", stderr);
        // Each argument is cut at 80 bytes, without a mark for the cut.
        for (const char c : std::string_view(argument).substr(0, 80)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
                std::fputc(byte, stderr);
            } else {
                std::fprintf(stderr, "\\x%02x", byte);
            }
        }
        std::fputc('"', stderr);
    }
    std::fputc('\n', stderr);
    std::abort();
}

// Decodes UTF-8 on its own (shortest forms, no surrogates, at most
// U+10FFFF) and says whether every character may reach a terminal.
bool IsSafeForATerminal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t c = 0;
        std::size_t length = 0;
        // The lead byte fixes the length and gives the top bits of the character. 0x80 to 0xC1 are
        // refused as leads: they are continuation bytes or, for 0xC0 and 0xC1, could only begin an
        // overlong form.
        if (lead < 0x80) {
            c = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            c = lead & 0x1FU;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            c = lead & 0x0FU;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            c = lead & 0x07U;
            length = 4;
        } else {
            return false;
        }
        // Must come before the loop below, which reads text[i + k] without a bounds check of its
        // own.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0U) != 0x80U) {
                return false;
            }
            // Each continuation byte adds six bits: E2 80 AE goes from 0x2 through 0x80 to 0x202E,
            // which the bidirectional test below refuses.
            c = (c << 6) | (next & 0x3FU);
        }
        // Indexed by length, so entry 0 is a filler. E0 80 AF decodes to 0x2F, below the 0x800
        // that three bytes must reach, and is refused as overlong.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        // C1 controls are looked for after decoding: the bytes C2 9B are well-formed UTF-8 but
        // mean 0x9B.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F ||
                          (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
        if (control || bidi || c == 0x2028 || c == 0x2029) {
            return false;
        }
        i += length;
    }
    return true;
}

void CheckUsageError(const std::string& error, const std::vector<std::string>& arguments) {
    if (!IsSafeForATerminal(error)) {
        Fail("a usage error holds what a terminal would obey", arguments, "");
    }
}

// The finiteness test refuses NaN and infinity, so a `high` of HUGE_VAL means any finite value
// from `low` up.
bool Within(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

void CheckSettings(const sorvane::cli::AnalysisOptions::Settings& settings,
                   const std::vector<std::string>& arguments) {
    const sorvane::analysis::Conditions& c = settings.conditions;
    // The load resistance is optional: without one the check passes, but one that is given must be
    // above zero, while the other resistances may be zero.
    const bool inRange = Within(c.treblePercent, 0, 100) && Within(c.bassPercent, 0, 100) &&
                         Within(c.trebleTaper.midShare(), 0.01, 0.99) &&
                         Within(c.bassTaper.midShare(), 0.01, 0.99) &&
                         Within(c.potEndOhms, 0, HUGE_VAL) && Within(c.sourceOhms, 0, HUGE_VAL) &&
                         (!c.loadOhms || (Within(*c.loadOhms, 0, HUGE_VAL) && *c.loadOhms > 0)) &&
                         Within(c.loadFarads, 0, HUGE_VAL) && settings.pointsPerDecade >= 1 &&
                         settings.pointsPerDecade <= 10000;
    if (!inRange) {
        Fail("accepted settings are out of range", arguments, "");
    }
}

void Read(const std::vector<std::string>& arguments) {
    using sorvane::cli::AnalysisOptions;
    using sorvane::cli::CommandLine;
    const AnalysisOptions options = AnalysisOptions::extract(arguments);
    if (!options.usageError().empty()) {
        CheckUsageError(options.usageError(), arguments);
        return;
    }
    const CommandLine commandLine = CommandLine::parse(options.otherArguments());
    if (!commandLine.usageError.empty()) {
        CheckUsageError(commandLine.usageError, arguments);
        return;
    }
    // The settings are returned even when `error` is filled, so `error` has to be looked at before
    // they are checked.
    std::string error;
    const AnalysisOptions::Settings settings =
        options.settings(commandLine, commandLine.separator.value_or('.'), error);
    if (!error.empty()) {
        CheckUsageError(error, arguments);
        return;
    }
    CheckSettings(settings, arguments);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    // `<=` keeps an empty last argument: "a" followed by a NUL gives "a" and "", and an empty
    // input gives one empty argument. Whatever follows the 64th argument is dropped.
    while (start <= input.size() && arguments.size() < 64) {
        // Without a further NUL, find returns npos, which min turns into the end of the input.
        const std::size_t end = std::min(input.find('\0', start), input.size());
        arguments.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    try {
        Read(arguments);
    } catch (const std::exception& error) {
        Fail("an exception escaped the option reading", arguments, error.what());
    } catch (...) {
        Fail("an exception escaped the option reading", arguments, "(not a std::exception)");
    }
    return 0;
}
