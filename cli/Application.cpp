// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/Application.h"

#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Tolerance.h"
#include "sorvane/analysis/Words.h"

#include "sorvane/cli/AnalysisReport.h"
#include "sorvane/cli/BatchRecord.h"
#include "sorvane/cli/CommandLine.h"
#include "sorvane/cli/Evaluation.h"
#include "sorvane/cli/LineReader.h"
#include "sorvane/cli/ProgressTicker.h"
#include "sorvane/cli/StreamSource.h"
#include "sorvane/cli/TextReport.h"

#include <sorvane/VersionInfo.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <mutex>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

namespace sorvane::cli {

Application::Application(sorvane::cli::ByteSource& input, std::ostream& output,
                         std::ostream& errors, LocaleSeparator::Environment environment)
    : input_(input), output_(output), errors_(errors), environment_(std::move(environment)) {}

Application::Application(std::istream& input, std::ostream& output, std::ostream& errors,
                         LocaleSeparator::Environment environment)
    : ownedInput_(std::make_unique<sorvane::cli::StreamSource>(input)), input_(*ownedInput_),
      output_(output), errors_(errors), environment_(std::move(environment)) {}

namespace {

// The defaults come from the study's own constants.
std::string ToleranceUsage() {
    using Defaults = analysis::PartTolerances;
    const auto percent = [](double value) { return analysis::FormatNumber(value); };
    return "Tolerance modifiers (--tolerance, --sensitivity, --summary, --spice --sample):\n"
           "  --resistor-tolerance P   resistors R2, R4, R5, 0..90 % (default " +
           percent(Defaults::kDefaultResistorPercent) +
           ")\n"
           "  --capacitor-tolerance P  capacitors C1..C4 (default " +
           percent(Defaults::kDefaultCapacitorPercent) +
           ")\n"
           "  --pot-tolerance P        whole tracks of R1 and R3 (default " +
           percent(Defaults::kDefaultPotTrackPercent) +
           ")\n"
           "  --taper-spread P         a log pot's centre share spreads by P % of\n"
           "                           itself (default " +
           percent(Defaults::kDefaultTaperSpreadPercent) +
           ")\n"
           "  --linear-law P           a linear pot's centre share spreads by P % of\n"
           "                           its 50 % (default " +
           percent(Defaults::kDefaultLinearLawPercent) +
           ", a 4 % linearity)\n"
           "  --distribution D         uniform (default) or normal, 3 sigma at the tolerance\n"
           "  --samples N              samples drawn, 1..1000000 (default " +
           std::to_string(Defaults::kDefaultSamples) +
           ")\n"
           "  --seed N                 seed of the samples (default " +
           std::to_string(Defaults::kDefaultSeed) +
           ")\n"
           "  --tracking P             stereo gangs' centre shares differ by up to P % (default " +
           percent(Defaults::kDefaultTrackingPercent) +
           ")\n"
           "  --tracking-db DB         the datasheet form instead: the gangs differ by up to\n"
           "                           DB dB from 0 to -40 dB, 0..20 (linear pots " +
           percent(Defaults::kDefaultLinearTrackingDb) +
           " dB\n"
           "                           unless given)\n"
           "  --sample K               with --spice: the netlist of sample K, 1..N\n";
}

} // namespace

std::string Application::usage() {
    return "Usage: sorvane-calc [--separator C] [--] VALUE...\n"
           "       sorvane-calc [--separator C] --batch\n"
           "       sorvane-calc MODE [MODIFIERS] [--separator C] [--] VALUE\n"
           "       sorvane-calc --summary [MODIFIERS] [--separator C] --batch\n"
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
           "\n"
           "Analysis modes (one VALUE each; --summary also with --batch):\n"
           "  --response       frequency response as CSV: frequency_hz,magnitude_db,phase_deg\n"
           "  --summary        loss, bass and treble range (also at 20 Hz and 20 kHz), how\n"
           "                   evenly the knobs act, the flattest taper, impedances at the\n"
           "                   knobs and over all knob settings, the R1 that keeps source\n"
           "                   and load from changing the shape, the spread the parts'\n"
           "                   tolerances give, the part that matters most, the stereo\n"
           "                   difference, the thermal noise over 20 Hz..20 kHz (plain\n"
           "                   and A-weighted, µV) and the signal-to-noise ratio for 1 V\n"
           "                   in, the make-up gain and noise of the stage after the\n"
           "                   network, build warnings, advice\n"
           "  --standard       standard values, pot first, and the worst change in dB\n"
           "  --spice          SPICE netlist (runs unchanged in ngspice -b)\n"
           "  --parts          parts list as CSV (RFC 4180)\n"
           "  --tolerance      the parts' tolerances as CSV: frequency_hz,nominal_db,p5_db,\n"
           "                   p50_db,p95_db,min_db,max_db (percentiles of the samples;\n"
           "                   min and max over every build within the tolerances)\n"
           "  --sensitivity    per part, dB per 1 % at 100 Hz, 1 kHz, 10 kHz and the\n"
           "                   largest, and its share of the spread, as CSV\n"
           "  --noise          output noise density at the knobs as CSV: frequency_hz,\n"
           "                   density_nv_per_sqrt_hz,output_impedance_ohms\n"
           "Modifiers (each value in its own unit: ohms as 4.7k, 4k7, 10 kohm, 1e3;\n"
           "farads as 2.2e-9, 2n2, 1 nF; percent as a plain number or 5 %, no prefix):\n"
           "  --treble P, --bass P     knob positions in percent, 0..100 (default 50)\n"
           "  --taper T                both pots: linear, log (default), a catalogue letter\n"
           "                           for " +
           analysis::CatalogueTaperNames() +
           ",\n"
           "                           or the share at centre, 1..99 %\n"
           "  --treble-taper T, --bass-taper T\n"
           "                           one pot's taper, as --taper; wins over --taper\n"
           "  --pot-end-ohms R         resistance left at each end of a track, 0 (default)\n"
           "                           to below half the pot\n"
           "  --source-ohms R          source resistance, 0 (default) or 1 mΩ..1 TΩ\n"
           "  --load-ohms R            load resistance, 1 mΩ..1 TΩ (default open)\n"
           "  --load-farads C          load capacitance, 0 (default) or 1 fF..1 F\n"
           "  --points-per-decade N    sweep density, 1..10000 (default 50)\n"
           "  --resistor-series S      E6, E12, E24 (default), E48, E96, E192\n"
           "  --capacitor-series S     the same, default E12\n"
           "  --stage-noise-nv V       with --summary: the next stage's voltage noise in\n"
           "                           nV/√Hz (default " +
           analysis::FormatNumber(analysis::StageNoise::kDefaultNanovoltsPerRootHz) +
           ")\n"
           "  --stage-current-noise-pa I\n"
           "                           its current noise in pA/√Hz (default " +
           analysis::FormatNumber(analysis::StageNoise::kDefaultPicoampsPerRootHz) +
           ")\n"
           "Values and targets (every mode works on the network they make):\n"
           "  --set NAME=VALUE         an element's own value, NAME one of R1..R5, C1..C4\n"
           "                           (R1, R3: the pots' whole tracks); once per element\n"
           "  --bass-target DB@HZ      design R2, R4, R5, C1..C4 for full boost +DB and full\n"
           "                           cut -DB at HZ, relative to the centred curve\n"
           "                           (0 < DB <= 60, 10 Hz..40 kHz; default 12@100)\n"
           "  --treble-target DB@HZ    the same for treble (default 12@10k)\n"
           "  --flat-within DB         the centred curve's peak to peak over 20 Hz..20 kHz\n"
           "                           (default 1); values set by hand stay as set\n"
           "  --build B                calculated (default): the values as worked out;\n"
           "                           standard: the standard values the parts list buys\n"
           "                           (not with --standard or --parts, which show both)\n" +
           ToleranceUsage() +
           "  -h, --help       show this text\n"
           "  --version        show the version\n"
           "\n"
           "Exit status: 0 when every input was calculated, 1 when any was out of range\n"
           "or not a valid number or the output could not be written, 2 on a usage\n"
           "error, 3 when the batch input could not be read to its end or memory ran out.\n";
}

int Application::usageError(const std::string& reason) {
    errors_ << "sorvane-calc: " << reason << "\n"
            << "Try 'sorvane-calc --help'.\n";
    return kUsageError;
}

int Application::run(std::span<const std::string> arguments) {
    // The analysis options are taken out first; the rest is the plain command line.
    const auto analysis = sorvane::cli::AnalysisOptions::extract(arguments);
    if (!analysis.usageError().empty()) {
        return usageError(analysis.usageError());
    }
    const CommandLine commandLine = CommandLine::parse(analysis.otherArguments());
    if (!commandLine.usageError.empty()) {
        return usageError(commandLine.usageError);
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
    std::string analysisError;
    analysis_ = analysis.settings(commandLine, separator, analysisError);
    if (!analysisError.empty()) {
        return usageError(analysisError);
    }
    if (analysis_.mode != sorvane::cli::AnalysisOptions::Mode::None &&
        commandLine.action == CommandLine::Action::Calculate) {
        return sorvane::cli::AnalysisReport::run(analysis_, commandLine.values.front(), separator,
                                                 output_, errors_, progressDescriptor_);
    }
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

bool Application::reportFailedOutput() {
    if (output_) {
        return false;
    }
    if (!outputReported_) {
        errors_ << "sorvane-calc: cannot write standard output";
        if (errno != 0) {
            errors_ << " (" << std::strerror(errno) << ")";
        }
        errors_ << '\n' << std::flush;
        outputReported_ = true;
    }
    return true;
}

int Application::batch(char separator) {
    using sorvane::cli::LineReader;
    int status = kAllComputed;
    bool outOfMemory = false;
    // Plain lines take microseconds; a summary's take the study's time.
    ProgressTicker ticker(analysis_.mode == AnalysisOptions::Mode::None ? -1 : progressDescriptor_,
                          sorvane::cli::AnalysisReport::working(analysis_));
    LineReader lines(input_);
    try {
        while (lines.next()) {
            errno = 0;
            // The records and the errors are written with the sign of life
            // off the terminal.
            std::unique_lock<std::mutex> quiet;
            if (lines.kept() != LineReader::Kept::Whole) {
                quiet = ticker.quiet();
                BatchRecord::writeUnkept(output_, lines.text(), lines.length(),
                                         lines.kept() == LineReader::Kept::TooLong
                                             ? BatchRecord::Unkept::TooLong
                                             : BatchRecord::Unkept::OutOfMemory,
                                         LineReader::kLongestLine);
                status = kSomeRejected;
                outOfMemory = outOfMemory || lines.kept() != LineReader::Kept::TooLong;
            } else {
                try {
                    const Evaluation evaluation = Evaluation::of(lines.text(), separator);
                    const auto summary = sorvane::cli::AnalysisReport::batchMembers(
                        evaluation, analysis_, separator);
                    // A design its options do not fit has no summary.
                    if (!evaluation.computed() || summary.refused) {
                        status = kSomeRejected;
                    }
                    outOfMemory = outOfMemory || summary.outOfMemory;
                    quiet = ticker.quiet();
                    BatchRecord::write(output_, lines.text(), evaluation, summary.text);
                } catch (const std::bad_alloc&) {
                    // A line that fitted in memory but its answer did not;
                    // BatchRecord writes nothing before it has what it needs.
                    if (!quiet.owns_lock()) {
                        quiet = ticker.quiet();
                    }
                    BatchRecord::writeUnkept(
                        output_, lines.text().substr(0, LineReader::kShownStart), lines.length(),
                        BatchRecord::Unkept::OutOfMemory, LineReader::kLongestLine);
                    status = kSomeRejected;
                    outOfMemory = true;
                }
            }
            // One record per input as soon as it is known, so that another
            // program can hold a conversation through a pair of pipes.
            output_ << '\n' << std::flush;
            ticker.countLine();
            if (reportFailedOutput()) {
                errors_ << "sorvane-calc: stopped after " << lines.lineCount() - 1
                        << " complete records\n";
                return kSomeRejected;
            }
        }
    } catch (const std::system_error& error) {
        const auto quiet = ticker.quiet();
        errors_ << "sorvane-calc: cannot read standard input after " << lines.lineCount()
                << " complete lines (" << error.code().message()
                << "); the rest was not answered\n";
        return kInputUnread;
    }
    if (outOfMemory) {
        // Each record says which answer it lacks; the status says it as the
        // single-value path does, where memory ran out for the one answer.
        const auto quiet = ticker.quiet();
        errors_ << "sorvane-calc: out of memory; the records that lack an answer say so\n";
        return kInputUnread;
    }
    return status;
}

} // namespace sorvane::cli
