// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/AnalysisOptions.h"
#include "sorvane/cli/ByteSource.h"
#include "sorvane/cli/LocaleSeparator.h"

#include <iosfwd>
#include <memory>
#include <span>
#include <string>

namespace sorvane::cli {

// sorvane-calc itself, with its streams and environment handed in.
class Application {
public:
    static constexpr int kAllComputed = 0;
    static constexpr int kSomeRejected = 1; // out of range, invalid or overflowing
    static constexpr int kUsageError = 2;
    // Batch mode stopped before the end of its input (the input could not be
    // read; the records written until then are complete), or memory ran out
    // for an answer, in any mode (in batch mode the record says so and the
    // next lines are still answered).
    static constexpr int kInputUnread = 3;

    // Batch mode reads `input` (the program hands in standard input's file
    // descriptor, which tells a failure from the end of the input).
    Application(sorvane::cli::ByteSource& input, std::ostream& output, std::ostream& errors,
                LocaleSeparator::Environment environment);
    Application(std::istream& input, std::ostream& output, std::ostream& errors,
                LocaleSeparator::Environment environment);

    // The arguments after the program's name; returns the exit status.
    int run(std::span<const std::string> arguments);

    static std::string usage();

    // Says on the error stream, once, that the output could not be written;
    // true when it could not.
    bool reportFailedOutput();

    // Long analyses show a sign of life on this descriptor (the program
    // hands in standard error's when it is a terminal); none by default.
    void showProgressOn(int descriptor) { progressDescriptor_ = descriptor; }

private:
    int calculate(std::span<const std::string> values, char separator);
    int batch(char separator);
    int usageError(const std::string& reason);
    bool outputReported_ = false;
    int progressDescriptor_ = -1;

    std::unique_ptr<sorvane::cli::ByteSource> ownedInput_;
    sorvane::cli::ByteSource& input_;
    std::ostream& output_;
    std::ostream& errors_;
    LocaleSeparator::Environment environment_;
    // --summary in batch mode adds its figures to each computed record.
    sorvane::cli::AnalysisOptions::Settings analysis_;
};

} // namespace sorvane::cli
