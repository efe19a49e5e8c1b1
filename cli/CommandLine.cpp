// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/CommandLine.h"

#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/TerminalText.h"

#include <string_view>

namespace sorvane::cli {

namespace {

constexpr std::string_view kSeparatorOption = "--separator";

CommandLine failed(std::string reason) {
    CommandLine result;
    result.usageError = std::move(reason);
    return result;
}

} // namespace

CommandLine CommandLine::parse(std::span<const std::string> arguments) {
    CommandLine result;
    bool batch = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is not an option, only a (malformed) value.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            result.values.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            result.action = Action::Help;
            return result;
        } else if (argument == "--version") {
            result.action = Action::Version;
            return result;
        } else if (argument == "--batch") {
            batch = true;
        } else if (argument == kSeparatorOption ||
                   argument.starts_with(std::string(kSeparatorOption) + '=')) {
            std::string value;
            if (argument.size() > kSeparatorOption.size()) {
                value = argument.substr(kSeparatorOption.size() + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return failed("--separator needs a character");
            }
            if (value.size() != 1 || !core::IsUsableDecimalSeparator(value[0])) {
                return failed("--separator needs one printable ASCII character other than a "
                              "letter, a digit, '+', '-' or a space, not '" +
                              core::TerminalText::visible(value) + "'");
            }
            result.separator = value[0];
        } else {
            return failed("unknown option '" + core::TerminalText::visible(argument) +
                          "' (put '--' before a value that begins with '-')");
        }
    }
    if (batch && !result.values.empty()) {
        return failed("--batch reads its inputs from standard input; give no values");
    }
    if (!batch && result.values.empty()) {
        return failed("no value given");
    }
    result.action = batch ? Action::Batch : Action::Calculate;
    return result;
}

} // namespace sorvane::cli
