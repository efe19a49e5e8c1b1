// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/AnalysisOptions.h"

#include "sorvane/analysis/GangTracking.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/core/TerminalText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace sorvane::cli {

namespace {

// Splits a command line into analysis options and everything else, then turns the analysis options
// into checked settings. It works in two passes: extract sorts the arguments into modes_,
// modifiers_ and otherArguments_ without judging a modifier's value, and settings later reads
// those values in the order they were given. The second pass needs the parsed plain command line,
// because the number of values and the batch action decide what a mode may do. Rules that concern
// several options at once wait until each modifier has been read, so the order of options on the
// command line does not matter to them. A refusal leaves as text, in usageError_ from the first
// pass and in the error parameter from the second.
struct ModeName {
    std::string_view option;
    AnalysisOptions::Mode mode;
};

// extract, settings and optionOf share this table, so a new mode needs its entry here to be
// recognised and named. The count has to match the entries: a larger one would leave an element
// with an empty option, which an empty argument would then equal.
constexpr std::array<ModeName, 8> kModes = {{{"--response", AnalysisOptions::Mode::Response},
                                             {"--summary", AnalysisOptions::Mode::Summary},
                                             {"--standard", AnalysisOptions::Mode::Standard},
                                             {"--spice", AnalysisOptions::Mode::Spice},
                                             {"--parts", AnalysisOptions::Mode::Parts},
                                             {"--tolerance", AnalysisOptions::Mode::Tolerance},
                                             {"--sensitivity", AnalysisOptions::Mode::Sensitivity},
                                             {"--noise", AnalysisOptions::Mode::Noise}}};

// The tolerance study's modifiers, read by readToleranceModifier.
constexpr std::array<std::string_view, 11> kToleranceModifiers = {"--resistor-tolerance",
                                                                  "--capacitor-tolerance",
                                                                  "--pot-tolerance",
                                                                  "--taper-spread",
                                                                  "--linear-law",
                                                                  "--samples",
                                                                  "--seed",
                                                                  "--distribution",
                                                                  "--tracking",
                                                                  "--tracking-db",
                                                                  "--sample"};

// The stage after the network, which the summary's noise figures take.
constexpr std::array<std::string_view, 2> kStageModifiers = {"--stage-noise-nv",
                                                             "--stage-current-noise-pa"};

// The other modifiers, each of which takes a value. Being listed here only makes extract collect
// the option; settings needs a branch for it as well, since a name that no branch claims ends up
// being read as a resistor or capacitor series.
constexpr std::array<std::string_view, 17> kModifiers = {"--treble",
                                                         "--bass",
                                                         "--taper",
                                                         "--treble-taper",
                                                         "--bass-taper",
                                                         "--pot-end-ohms",
                                                         "--source-ohms",
                                                         "--load-ohms",
                                                         "--load-farads",
                                                         "--points-per-decade",
                                                         "--resistor-series",
                                                         "--capacitor-series",
                                                         DesignOptions::kSet,
                                                         "--bass-target",
                                                         "--treble-target",
                                                         "--flat-within",
                                                         DesignOptions::kBuild};

// The options that may be given more than once. Any other option given twice,
// even with the same value, is a usage error rather than one of the two
// silently dropped; the rule is applied here, to every option of the program
// (--batch and --separator included), before anything else reads them.
// --set names one element each time (DesignOptions refuses the same element
// twice).
constexpr std::array<std::string_view, 1> kRepeatable = {DesignOptions::kSet};

// Takes the bare name, with any "=value" already cut off, because the comparison is exact.
bool IsRepeatable(std::string_view option) {
    return std::find(kRepeatable.begin(), kRepeatable.end(), option) != kRepeatable.end();
}

// Used twice: settings picks the reader of the value by it, and checkUnusedModifiers ties these
// options to the summary.
bool IsStageModifier(std::string_view option) {
    return std::find(kStageModifiers.begin(), kStageModifiers.end(), option) !=
           kStageModifiers.end();
}

// settings asks this before its own comparisons, so whatever the table lists goes to
// readToleranceModifier and never reaches the branches after it.
bool IsToleranceModifier(std::string_view option) {
    return std::find(kToleranceModifiers.begin(), kToleranceModifiers.end(), option) !=
           kToleranceModifiers.end();
}

// The largest sweep anyone asks for is far below this; it bounds the memory
// a mistyped number can take.
constexpr std::uint64_t kMaxPointsPerDecade = 10000;

// The tolerance study's work grows with the samples times the sweep's
// frequencies: a million samples at the default 151 frequencies take about
// a minute of CPU (65 s measured for --summary), a million at 10000 points a
// decade took 77 minutes. Beyond the first, the options are refused.
constexpr std::uint64_t kMaxSampleFrequencies = 151'000'000;

// Builds the sentence shared by the refusals of a value. For example, the option --distribution,
// the need "uniform or normal" and the value flat give "--distribution needs uniform or normal,
// not 'flat'". The value passes through TerminalText because it is the user's own text going back
// to a terminal.
std::string Invalid(std::string_view option, std::string_view needs, const std::string& value) {
    return std::string(option) + " needs " + std::string(needs) + ", not '" +
           ::sorvane::core::TerminalText::visible(value) + "'";
}

using analysis::QuantityKind;

// A count or a seed: decimal digits only, read exactly. Read through a double,
// 999999.99999999999999 became 1000000 and 1.0000000000000001 became 1, and
// 2e0 and ' 5' passed.
std::optional<std::uint64_t> ReadWhole(const std::string& text, std::uint64_t low,
                                       std::uint64_t high) {
    // from_chars skips no white space and takes no plus sign, and for an unsigned type no minus
    // sign either, so it does most of the strictness by itself.
    std::uint64_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: "12k" is read as 12 and stops at the k, short of the
    // end. A number too large for 64 bits sets status instead of wrapping round. Both bounds are
    // inclusive.
    if (text.empty() || status != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

// Callers pass the same bounds here as to ReadWhole, so that the message states the range that was
// really tested.
std::string WholeNumber(std::uint64_t low, std::uint64_t high) {
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// The value of the kind, when it is written in the kind's own unit and
// `accepted` takes it.
template <typename Accepted>
std::optional<double> Read(const std::string& text, char separator, QuantityKind kind,
                           Accepted accepted) {
    // Text that does not parse and a value out of range both come back as nullopt, so a caller has
    // one message for the two and it has to state the unit as well as the range.
    const std::optional<double> value = analysis::ParseQuantity(text, kind, separator);
    if (!value || !accepted(*value)) {
        return std::nullopt;
    }
    return value;
}

// Reads the text as a percentage, with both bounds included: with 0 and 100, "0" and "100" pass
// and "100.5" does not.
std::optional<double> InRange(const std::string& text, char separator, double low, double high) {
    return Read(text, separator, QuantityKind::Percentage,
                [low, high](double v) { return v >= low && v <= high; });
}

// "a resistance in ohms (Ohm, Ω or RKM code such as 4k7), from 1 mΩ to 1 TΩ".
std::string Needs(QuantityKind kind, std::string_view range) {
    // Any kind other than resistance and capacitance is worded as a knob position. Options that
    // take another kind, such as the stage's noise or the tolerances, therefore word their needs
    // themselves.
    const std::string_view what = kind == QuantityKind::Resistance    ? "a resistance"
                                  : kind == QuantityKind::Capacitance ? "a capacitance"
                                                                      : "a knob position";
    return std::string(what) + " in " + std::string(analysis::UnitDescription(kind)) + ", " +
           std::string(range);
}

// One of the stage's noise densities, in the unit its option names, into
// the stage (false and `error` set when its value is refused). The bound,
// beyond any amplifier's input, catches a mistyped exponent.
bool ReadStageModifier(const std::string& option, const std::string& value, char separator,
                       analysis::StageNoise& stage, std::string& error) {
    constexpr double kMost = 1000;
    // One flag picks the wording, the target field and the scale together. An input of 4 is stored
    // as 4e-9 V/√Hz for the voltage option and as 4e-12 A/√Hz for the current one; the bound of
    // 1000 applies to the number as typed, before scaling.
    const bool voltage = option == "--stage-noise-nv";
    const std::optional<double> density = Read(value, separator, QuantityKind::Number,
                                               [](double v) { return v >= 0.0 && v <= kMost; });
    // The stage is left as it was when the value is refused, because the assignment comes after
    // this return.
    if (!density) {
        error = Invalid(
            option,
            std::string(voltage ? "a voltage noise in nV/√Hz" : "a current noise in pA/√Hz") +
                " (a plain number) from 0 to " + analysis::FormatNumber(kMost),
            value);
        return false;
    }
    (voltage ? stage.voltsPerRootHz : stage.ampsPerRootHz) = *density * (voltage ? 1e-9 : 1e-12);
    return true;
}

// A tracking in dB that a pot's gangs cannot reach with their shares
// within the study's limits (20 dB with a 99 % reverse-log law) is a
// choice to change, not a failure of the run.
std::string UnreachableTracking(const AnalysisOptions::Settings& settings) {
    for (const analysis::Taper& taper :
         {settings.conditions.trebleTaper, settings.conditions.bassTaper}) {
        try {
            // Called only to see whether it throws; the result is dropped. The treble taper goes
            // first, so it is the one named when both are out of reach. An exception of another
            // type is not caught here and passes on to the caller.
            analysis::GangTrackingOf(taper, settings.tolerance);
        } catch (const std::invalid_argument& reason) {
            return "--tracking-db is beyond what a " + analysis::TaperName(taper) +
                   " pot can track: " + reason.what();
        }
    }
    return {};
}

} // namespace

// The reverse of the lookup in settings: from a mode to its spelling, dashes included. The view
// points at a string literal and so stays valid for the whole run. A mode absent from kModes gives
// an empty view.
std::string_view AnalysisOptions::optionOf(Mode mode) {
    for (const ModeName& name : kModes) {
        if (name.mode == mode) {
            return name.option;
        }
    }
    return {};
}

// Walks the arguments once, and each ends up as a mode, a modifier with its value, or one of the
// other arguments, which keep their order for the plain command line. At the first usage error it
// returns what was collected so far, so a caller has to look at usageError_ before relying on the
// rest.
AnalysisOptions AnalysisOptions::extract(std::span<const std::string> arguments) {
    AnalysisOptions result;
    std::vector<std::string> given; // the options so far, without their values
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // From here on nothing is interpreted: this argument and all that follow are handed over
        // unchanged. In "--summary -- --treble", --treble is therefore no modifier, and it is not
        // checked for being repeated either.
        if (argument == "--" || argument == "--help" || argument == "-h" ||
            argument == "--version") {
            result.otherArguments_.insert(result.otherArguments_.end(),
                                          arguments.begin() + static_cast<std::ptrdiff_t>(i),
                                          arguments.end());
            break;
        }
        if (argument.starts_with("--")) {
            // Cutting at the equals sign makes both spellings one name, so "--treble=30 --treble
            // 40" counts as given twice. Without an equals sign find returns npos and substr keeps
            // the whole argument.
            const std::string name = argument.substr(0, argument.find('='));
            if (!IsRepeatable(name) && std::find(given.begin(), given.end(), name) != given.end()) {
                // The name as typed may hold what a terminal would obey.
                result.usageError_ =
                    ::sorvane::core::TerminalText::visible(name) + " is given more than once";
                return result;
            }
            // Recorded for unknown options too, so the rule on repeats covers options that only
            // the plain command line knows. A value that follows its option as a separate argument
            // does not get here, since the loop steps over it.
            given.push_back(name);
        }
        if (argument == "--separator") {
            // The plain command line reads it and words its errors; its value
            // only must not be taken for an option here.
            const std::size_t end = std::min(i + 2, arguments.size());
            // Copies the option and, if there is one, the argument after it. As the last argument,
            // at i = 4 of 5, end is 5 and only the option itself is copied.
            result.otherArguments_.insert(result.otherArguments_.end(),
                                          arguments.begin() + static_cast<std::ptrdiff_t>(i),
                                          arguments.begin() + static_cast<std::ptrdiff_t>(end));
            // One less than end, because the loop's own increment still follows.
            i = end - 1;
            continue;
        }
        bool taken = false;
        for (const ModeName& mode : kModes) {
            // A mode takes no value, so only the exact spelling counts. "--summary=x" matches
            // nothing here and goes on to the other arguments.
            if (argument == mode.option) {
                result.modes_.push_back(argument);
                taken = true;
            }
        }
        // The size is the sum of the three tables, so the copies below fill every slot. An element
        // left empty would match an empty argument.
        std::array<std::string_view,
                   kModifiers.size() + kToleranceModifiers.size() + kStageModifiers.size()>
            modifiers{};
        // Each copy returns the position after its last element, which is where the next one
        // starts. The nested call runs first, giving the order general, tolerance, then stage
        // modifiers.
        const auto end = std::copy(kModifiers.begin(), kModifiers.end(), modifiers.begin());
        std::copy(kStageModifiers.begin(), kStageModifiers.end(),
                  std::copy(kToleranceModifiers.begin(), kToleranceModifiers.end(), end));
        for (std::string_view modifier : modifiers) {
            // The equals sign is part of the prefix, which keeps apart names that begin alike:
            // "--samples=500" starts with "--sample" but not with "--sample=".
            const bool joined = argument.starts_with(std::string(modifier) + "=");
            if (taken || (argument != modifier && !joined)) {
                continue;
            }
            taken = true;
            std::string value;
            // Skips the name and the equals sign: for "--treble=30" the name has 8 characters, so
            // the value starts at index 9. "--treble=" yields an empty value, which is kept here
            // and left for settings to judge.
            if (joined) {
                value = argument.substr(modifier.size() + 1);
            } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
                // Stepping i makes the loop pass over the value, which would otherwise be sorted
                // as an argument of its own. A value with a single dash, such as "-5", is taken
                // here and meets the range check later.
                value = arguments[++i];
            } else {
                // A value never begins with "--": that is the next option.
                result.usageError_ = std::string(modifier) + " needs a value";
                return result;
            }
            result.modifiers_.emplace_back(std::string(modifier), value);
        }
        // Plain values, options of the plain command line and misspelled options all end up here;
        // judging them is left to whoever reads otherArguments_.
        if (!taken) {
            result.otherArguments_.push_back(argument);
        }
    }
    return result;
}

// Returns either settings that passed every check or default ones with error set. Default settings
// with an empty error mean that no analysis was asked for, so a caller cannot tell failure from
// the returned value alone.
AnalysisOptions::Settings AnalysisOptions::settings(const ::sorvane::cli::CommandLine& commandLine,
                                                    char separator, std::string& error) const {
    Settings settings;
    error.clear();
    // extract refuses a repeated mode, so the two named here are different ones. With three or
    // more, only the first two are named.
    if (modes_.size() > 1) {
        error = modes_[0] + " and " + modes_[1] + " cannot be combined";
        return {};
    }
    // No mode is no error in itself: the run is then a plain one. A modifier without a mode is
    // refused, as it would have no effect.
    if (modes_.empty()) {
        if (!modifiers_.empty()) {
            error = modifiers_.front().first +
                    " needs one of --response, --summary, --standard, --spice, --parts, "
                    "--tolerance, --sensitivity or --noise";
        }
        return {};
    }
    for (const ModeName& mode : kModes) {
        if (modes_.front() == mode.option) {
            settings.mode = mode.mode;
        }
    }
    // With batch the number of values is not checked here; the test for exactly one VALUE is for
    // the other runs.
    const bool batch = commandLine.action == ::sorvane::cli::CommandLine::Action::Batch;
    if (batch && settings.mode != Mode::Summary) {
        error = modes_.front() + " takes one VALUE; only --summary works with --batch";
        return {};
    }
    if (!batch && commandLine.values.size() != 1) {
        error = modes_.front() + " takes exactly one VALUE, not " +
                std::to_string(commandLine.values.size());
        return {};
    }
    analysis::Conditions& conditions = settings.conditions;
    // Searches the whole list and not only the part already read, so that an answer does not
    // depend on the order of the options.
    const auto isGiven = [this](std::string_view name) {
        return std::any_of(modifiers_.begin(), modifiers_.end(),
                           [name](const auto& modifier) { return modifier.first == name; });
    };
    // Stops at the first refused value, so error names the earliest bad option on the command
    // line.
    for (const auto& [option, value] : modifiers_) {
        if (IsToleranceModifier(option)) {
            if (!readToleranceModifier(option, value, separator, settings, error)) {
                return {};
            }
        } else if (option == "--treble" || option == "--bass") {
            const std::optional<double> percent = InRange(value, separator, 0, 100);
            if (!percent) {
                error = Invalid(option, Needs(QuantityKind::Percentage, "from 0 to 100"), value);
                return {};
            }
            (option == "--treble" ? conditions.treblePercent : conditions.bassPercent) = *percent;
        } else if (option == "--taper" || option == "--treble-taper" || option == "--bass-taper") {
            const std::optional<analysis::Taper> taper = analysis::ParseTaper(value, separator);
            if (!taper) {
                error = Invalid(option,
                                "linear, log, a catalogue letter (for " +
                                    analysis::CatalogueTaperNames(separator) +
                                    ") or the share of the track below the wiper at centre in "
                                    "percent (a plain number or %, no SI prefix) from 1 to 99",
                                value);
                return {};
            }
            // A pot's own taper wins over --taper, in whichever order they come.
            if (option == "--taper") {
                // With "--treble-taper log --taper linear", the treble pot stays log and only the
                // bass pot becomes linear. Assigning without this test would let the later --taper
                // overwrite it.
                if (!isGiven("--treble-taper")) {
                    conditions.trebleTaper = *taper;
                }
                if (!isGiven("--bass-taper")) {
                    conditions.bassTaper = *taper;
                }
            } else {
                (option == "--treble-taper" ? conditions.trebleTaper : conditions.bassTaper) =
                    *taper;
            }
        } else if (option == "--pot-end-ohms") {
            // Zero is admitted separately from the range of accepted resistances, and stands for
            // no end resistance at all.
            const std::optional<double> ohms =
                Read(value, separator, QuantityKind::Resistance,
                     [](double v) { return v == 0.0 || analysis::IsAcceptedOhms(v); });
            if (!ohms) {
                error = Invalid(option,
                                Needs(QuantityKind::Resistance,
                                      "0 or from 1 mOhm to below half the pot's track"),
                                value);
                return {};
            }
            conditions.potEndOhms = *ohms;
            // The text as typed is kept beside the parsed number, which no longer tells how the
            // value was written.
            settings.potEndText = value;
        } else if (option == "--source-ohms") {
            const std::optional<double> ohms =
                Read(value, separator, QuantityKind::Resistance,
                     [](double v) { return v == 0.0 || analysis::IsAcceptedOhms(v); });
            if (!ohms) {
                error = Invalid(option, Needs(QuantityKind::Resistance, "0 or from 1 mΩ to 1 TΩ"),
                                value);
                return {};
            }
            conditions.sourceOhms = *ohms;
        } else if (option == "--load-ohms") {
            // Unlike the source and the pot ends, the load gets no exemption for zero: the
            // accepted range alone decides.
            const std::optional<double> ohms =
                Read(value, separator, QuantityKind::Resistance, analysis::IsAcceptedOhms);
            if (!ohms) {
                error =
                    Invalid(option, Needs(QuantityKind::Resistance, "from 1 mΩ to 1 TΩ"), value);
                return {};
            }
            conditions.loadOhms = *ohms;
        } else if (option == "--load-farads") {
            const std::optional<double> farads =
                Read(value, separator, QuantityKind::Capacitance, analysis::IsAcceptedFarads);
            if (!farads) {
                error = Invalid(option, Needs(QuantityKind::Capacitance, "0 or from 1 fF to 1 F"),
                                value);
                return {};
            }
            conditions.loadFarads = *farads;
        } else if (IsStageModifier(option)) {
            if (!ReadStageModifier(option, value, separator, settings.stage, error)) {
                return {};
            }
        } else if (option == "--points-per-decade") {
            const std::optional<std::uint64_t> points = ReadWhole(value, 1, kMaxPointsPerDecade);
            if (!points) {
                error = Invalid(option, WholeNumber(1, kMaxPointsPerDecade), value);
                return {};
            }
            // The cast cannot lose anything, as ReadWhole has bounded the value at 10000.
            settings.pointsPerDecade = static_cast<int>(*points);
        } else if (DesignOptions::isDesignOption(option)) {
            if (!DesignOptions::read(option, value, separator, settings.design, error)) {
                return {};
            }
        } else {
            // What is left here is --resistor-series or --capacitor-series. The assignment below
            // tests only for the first and treats any other name as the second.
            const std::optional<analysis::Series> series = analysis::SeriesFromName(value);
            if (!series) {
                error = Invalid(option, "one of E6, E12, E24, E48, E96 and E192", value);
                return {};
            }
            (option == "--resistor-series" ? settings.resistorSeries : settings.capacitorSeries) =
                *series;
        }
    }
    // The two are stored in separate fields, trackingPercent and trackingDb, so both could be set
    // at once. Asked after the loop, the question gets the same answer in either order.
    if (isGiven("--tracking") && isGiven("--tracking-db")) {
        // Two forms of one figure: neither silently wins.
        error = "--tracking and --tracking-db cannot be combined";
        return {};
    }
    // The checks across options run from here on, each only if the one before found nothing, so
    // one message comes out.
    error = DesignOptions::check(settings.design);
    if (error.empty()) {
        error = checkUnusedModifiers(settings);
    }
    // Has to wait until all modifiers are read: a taper given after --tracking-db changes what the
    // gangs can reach.
    if (error.empty() && settings.tolerance.trackingDb) {
        error = UnreachableTracking(settings);
    }
    // Settings already filled in are dropped on an error, so a caller never receives half-checked
    // ones.
    return error.empty() ? settings : Settings{};
}

// Reads one modifier of the tolerance study into settings. It returns false with error set when
// the value is refused, and the field is then unchanged. It expects a name from
// kToleranceModifiers: one without a case of its own is read as a percentage and stored as the
// tracking.
bool AnalysisOptions::readToleranceModifier(const std::string& option, const std::string& value,
                                            char separator, Settings& settings,
                                            std::string& error) {
    analysis::PartTolerances& tolerances = settings.tolerance;
    if (option == "--distribution") {
        // Compared exactly, so "Uniform" or "normal " with a space is refused. This also means
        // that the choice below has only two cases to tell apart.
        if (value != "uniform" && value != "normal") {
            error = Invalid(option, "uniform or normal", value);
            return false;
        }
        tolerances.distribution =
            value == "uniform" ? analysis::Distribution::Uniform : analysis::Distribution::Normal;
    } else if (option == "--seed") {
        // Every 64-bit seed, read as digits: a double would lose the last ones.
        constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
        const std::optional<std::uint64_t> seed = ReadWhole(value, 0, kLargest);
        if (!seed) {
            error = Invalid(option, WholeNumber(0, kLargest), value);
            return false;
        }
        tolerances.seed = *seed;
    } else if (option == "--samples" || option == "--sample") {
        // --samples and --sample share this upper limit. Whether the chosen sample lies within the
        // number of samples is checked in checkUnusedModifiers, since --samples may come later on
        // the command line.
        constexpr auto kMost = static_cast<std::uint64_t>(analysis::PartTolerances::kMaxSamples);
        const std::optional<std::uint64_t> count = ReadWhole(value, 1, kMost);
        if (!count) {
            error = Invalid(option, WholeNumber(1, kMost), value);
            return false;
        }
        (option == "--samples" ? tolerances.samples : settings.sample.emplace()) =
            static_cast<int>(*count);
    } else if (option == "--tracking-db") {
        // Kept as an optional and not as a plain number, so that a given 0 dB still differs from
        // the option being absent.
        constexpr double kMost = analysis::PartTolerances::kMaxTrackingDb;
        const std::optional<double> db = Read(value, separator, QuantityKind::Number,
                                              [](double v) { return v >= 0.0 && v <= kMost; });
        if (!db) {
            error = Invalid(option,
                            "the largest difference of the gangs in dB from 0 to -40 dB (a plain "
                            "number) from 0 to " +
                                analysis::FormatNumber(kMost),
                            value);
            return false;
        }
        tolerances.trackingDb = *db;
    } else {
        // The linear law has a limit of its own. The test and the message both use this one value,
        // so they cannot drift apart.
        const double most = option == "--linear-law"
                                ? analysis::PartTolerances::kMaxLinearLawPercent
                                : analysis::PartTolerances::kMaxPercent;
        const std::optional<double> percent = InRange(value, separator, 0, most);
        if (!percent) {
            error = Invalid(option,
                            "a tolerance in percent (a plain number or %) from 0 to " +
                                analysis::FormatNumber(most),
                            value);
            return false;
        }
        // A reference, so the single assignment below writes to the field chosen here. The last
        // case is --tracking.
        double& target = option == "--resistor-tolerance"    ? tolerances.resistorPercent
                         : option == "--capacitor-tolerance" ? tolerances.capacitorPercent
                         : option == "--pot-tolerance"       ? tolerances.potTrackPercent
                         : option == "--taper-spread"        ? tolerances.taperSpreadPercent
                         : option == "--linear-law"          ? tolerances.linearLawPercent
                                                             : tolerances.trackingPercent;
        target = *percent;
    }
    return true;
}

// Returns the first complaint in the order the modifiers were given, or an empty string if all is
// well. Options that the chosen mode would ignore are refused here, so that nobody takes a result
// for one they influenced.
std::string AnalysisOptions::checkUnusedModifiers(const Settings& settings) const {
    // A netlist depends on the tolerances only when one sample is picked: "--spice --seed 7" is
    // refused, while "--spice --sample 3 --seed 7" passes.
    const bool usesTolerances =
        settings.mode == Mode::Tolerance || settings.mode == Mode::Sensitivity ||
        settings.mode == Mode::Summary || (settings.mode == Mode::Spice && settings.sample);
    // The summary sweeps only in its tolerance figures; the standard values
    // and the parts list are checked at fixed frequencies.
    const bool sweeps = settings.mode != Mode::Standard && settings.mode != Mode::Parts;
    for (const auto& [option, value] : modifiers_) {
        if (option == "--points-per-decade" && !sweeps) {
            return "--points-per-decade works with --response, --spice, --tolerance, "
                   "--sensitivity or --summary";
        }
        // Stands before the general tolerance test, which would let --sample through with
        // --summary, --tolerance or --sensitivity.
        if (option == "--sample" && settings.mode != Mode::Spice) {
            return "--sample works with --spice only";
        }
        // The standard values and the parts list show both builds already.
        if (option == DesignOptions::kBuild && !sweeps) {
            return "--build works with --response, --summary, --spice, --tolerance, "
                   "--sensitivity or --noise";
        }
        if (IsStageModifier(option) && settings.mode != Mode::Summary) {
            return option + " works with --summary only";
        }
        if (IsToleranceModifier(option) && !usesTolerances) {
            return option + " works with --tolerance, --sensitivity, --summary or --spice --sample";
        }
    }
    // The limit on work is for the modes counted here. For the others the number of frequencies is
    // set to 0, so the product is 0 and the test below passes.
    const bool drawsAll = settings.mode == Mode::Tolerance || settings.mode == Mode::Summary;
    const auto samples = static_cast<std::uint64_t>(settings.tolerance.samples);
    const std::uint64_t frequencies =
        drawsAll ? analysis::SweepFrequencies(settings.pointsPerDecade).size() : 0;
    // The product is formed in 64 bits, as both factors are already of that type. At 151
    // frequencies, 1,000,000 samples give exactly 151,000,000 and pass; 500,000 samples at 400
    // frequencies give 200,000,000 and are refused.
    if (samples * frequencies > kMaxSampleFrequencies) {
        return "--samples " + std::to_string(samples) + " at --points-per-decade " +
               std::to_string(settings.pointsPerDecade) + " (" + std::to_string(frequencies) +
               " frequencies) is " + std::to_string(samples * frequencies) +
               " sample-frequencies; the most is " + std::to_string(kMaxSampleFrequencies) + " (" +
               std::to_string(analysis::PartTolerances::kMaxSamples) + " samples at the " +
               std::to_string(analysis::kDefaultPointsPerDecade) +
               " points a decade of the default): give fewer samples or fewer points";
    }
    // Samples count from 1, so the last one is allowed: of 100 samples, 100 passes and 101 does
    // not. Without --samples the default number is the bound.
    if (settings.sample && *settings.sample > settings.tolerance.samples) {
        return "--sample " + std::to_string(*settings.sample) + " is beyond the " +
               std::to_string(settings.tolerance.samples) + " samples (--samples)";
    }
    return {};
}

} // namespace sorvane::cli
