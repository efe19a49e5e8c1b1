// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/Application.h"

#include "sorvane/cli/BatchRecord.h"
#include "sorvane/cli/CommandLine.h"
#include "sorvane/cli/Evaluation.h"
#include "sorvane/cli/TextReport.h"

#include <sorvane/VersionInfo.h>

#include <istream>
#include <ostream>
#include <utility>

namespace sorvane::cli {

Application::Application(std::istream& input, std::ostream& output, std::ostream& errors,
                         LocaleSeparator::Environment environment)
    : input_(input), output_(output), errors_(errors), environment_(std::move(environment)) {}

std::string Application::usage() {
    return "Usage: sorvane-calc [--separator C] [--] VALUE...\n"
           "       sorvane-calc [--separator C] --batch\n"
           "\n"
           "Dimensions the tone-control network for the resistance of the potentiometers\n"
           "R1 = R3 in kilo-ohms, exactly as the Sorvane window does: each VALUE is read\n"
           "as text typed into the window's input field.\n"
           "\n"
           "  --batch          read one input per line from standard input and write one\n"
           "                   JSON object per line\n"
           "  --separator C    decimal separator for reading and writing numbers; by\n"
           "                   default the one of the locale (LC_ALL, LC_NUMERIC, LANG)\n"
           "  --               end of options; the arguments that follow are values\n"
           "  -h, --help       show this text\n"
           "  --version        show the version\n"
           "\n"
           "Exit status: 0 when every input was calculated, 1 when any was out of range\n"
           "or not a valid number, 2 on a usage error.\n";
}

int Application::run(std::span<const std::string> arguments) {
    const CommandLine commandLine = CommandLine::parse(arguments);
    if (!commandLine.usageError.empty()) {
        errors_ << "sorvane-calc: " << commandLine.usageError << "\n"
                << "Try 'sorvane-calc --help'.\n";
        return kUsageError;
    }
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        output_ << usage();
        return kAllComputed;
    case CommandLine::Action::Version:
        output_ << "sorvane-calc " << sorvane::VersionInfo::version << "\n";
        return kAllComputed;
    case CommandLine::Action::Calculate:
    case CommandLine::Action::Batch:
        break;
    }
    const char separator =
        commandLine.separator.value_or(LocaleSeparator::fromEnvironment(environment_));
    return commandLine.action == CommandLine::Action::Batch
               ? batch(separator)
               : calculate(commandLine.values, separator);
}

int Application::calculate(std::span<const std::string> values, char separator) {
    int status = kAllComputed;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Evaluation evaluation = Evaluation::of(values[i], separator);
        if (!evaluation.computed()) {
            status = kSomeRejected;
        }
        output_ << (i > 0 ? "\n" : "") << TextReport::format(values[i], evaluation);
    }
    output_.flush();
    return status;
}

int Application::batch(char separator) {
    int status = kAllComputed;
    std::string line;
    while (std::getline(input_, line)) {
        // Files written on Windows end their lines in CR LF; the CR belongs to
        // the line end, not to the input.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const Evaluation evaluation = Evaluation::of(line, separator);
        if (!evaluation.computed()) {
            status = kSomeRejected;
        }
        // One record per input as soon as it is known, so that another
        // program can hold a conversation through a pair of pipes.
        output_ << BatchRecord::format(line, evaluation) << '\n' << std::flush;
    }
    return status;
}

} // namespace sorvane::cli
