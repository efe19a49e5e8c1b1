// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The page's view of the core and the analysis: a plain C interface that
// WebAssembly exports. Every number the page shows is computed here by the
// same libraries as the window and the command line; the page only lays
// them out. Texts come back as JSON (one string a call) and the sweeps,
// which a knob drag asks for many times a second, as doubles in memory.
#include "Binding.h"
#include "BindingState.h"

#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/JsonString.h"
#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/analysis/SummaryJson.h"
#include "sorvane/analysis/SummaryLines.h"
#include "sorvane/analysis/Taper.h"
#include "sorvane/analysis/TitleBlock.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/ErrorText.h"
#include "sorvane/core/TextDesign.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::web {

// Keeps one session for the page and answers its calls from it. sv_calculate replaces the session
// and its design, the setters change the choices that session holds, and the remaining calls
// mostly read design and choices to build a text or a row of numbers. Current creates the shared
// State on first use and hands out the same one afterwards. Texts and sweeps are stored in that
// State, so the returned pointers stay good after the call but are overwritten by later ones. A
// calculation has to succeed before the calls that need a design can give figures.
State& Current() {
    static State state;
    return state;
}

// The text is moved into the shared state because a pointer into a local string would dangle on
// return. The page has to copy it before the next call that answers with a text.
const char* Answer(std::string text) {
    Current().text = std::move(text);
    return Current().text.c_str();
}

// A code the core does not accept falls back to '.', so callers need no error path. For example,
// 44 gives ',' if the core accepts the comma.
char Separator(int code) {
    const char separator = static_cast<char>(code);
    return core::IsUsableDecimalSeparator(separator) ? separator : '.';
}

// The comma goes before each text but the first, so none trails: a and b give ["a","b"], and an
// empty list gives [].
std::string JsonStrings(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += (i == 0 ? "" : ",") + Quoted(texts[i]);
    }
    return out + "]";
}

} // namespace sorvane::web

namespace {

using namespace sorvane;
using analysis::JsonNumber;
using web::Answer;
using web::Current;
using web::Guarded;
using web::JsonStrings;
using web::Quoted;
using web::Separator;

// A new session with the separator given keeps the choices of the last one;
// the kept curves stay; a design its pot ends cannot hold is taken with ideal ends, which the
// page's next conditions then refuse or replace.
void StartSession(const std::optional<core::Design>& design, char separator) {
    // The new session is built aside and moved into place at the end, because the choices and kept
    // curves still have to be taken from the old one.
    session::Session next(separator);
    session::SessionChoices choices = Current().session.choices();
    next.setChoices(choices);
    next.takeKeptCurves(Current().session);
    try {
        next.setDesign(design);
    } catch (const std::invalid_argument&) {
        // Only the pot ends in the local copy are changed, so the knobs, tapers, source and load
        // survive. The design is then tried once more; a second refusal is not caught here.
        choices.conditions.potEndOhms = 0;
        next.setChoices(choices);
        next.setDesign(design);
    }
    Current().session = std::move(next);
}

std::string CalculationAnswer(const char* input, char separator) {
    // The old design is dropped before the input is read, so a refused input cannot leave later
    // calls answering for an earlier one.
    StartSession(std::nullopt, separator);
    // This variant returns the failure as an outcome with a message instead of raising it, so the
    // switch can turn each case into JSON.
    const core::TextDesign typed = core::TryDesignFromText(input, separator);
    switch (typed.outcome) {
    case core::DesignOutcome::Invalid:
        return "{\"outcome\":\"invalid\",\"message\":" + Quoted(core::ErrorText(typed.message)) +
               "}";
    case core::DesignOutcome::Overflow:
        return "{\"outcome\":\"overflow\",\"message\":" + Quoted(core::ErrorText(typed.message)) +
               "}";
    case core::DesignOutcome::OutOfRange:
        return "{\"outcome\":\"outOfRange\"}";
    case core::DesignOutcome::Calculated:
        break;
    }
    // The choices pass through both sessions: the empty one took them from the session before it,
    // and this one takes them from the empty one.
    StartSession(typed.design, separator);
    const auto texts = core::FormatElements(typed.design->values, separator);
    return "{\"outcome\":\"calculated\",\"results\":" +
           JsonStrings(std::vector<std::string>(texts.begin(), texts.end())) + "}";
}

// Values go out as plain JSON numbers, without the page's separator or any unit text. An empty
// parts list still gives a valid "parts":[].
std::string PartsJson(const analysis::StandardChoice& choice) {
    std::string out = "{\"worstChangeDb\":" + JsonNumber(choice.worstChangeDb) + ",\"parts\":[";
    for (std::size_t i = 0; i < choice.parts.size(); ++i) {
        const auto& part = choice.parts[i];
        out += (i == 0 ? "{" : ",{");
        out += "\"designator\":" + Quoted(part.designator);
        // The std::string is needed because two C strings cannot be joined with +.
        out += ",\"capacitor\":" + std::string(part.isCapacitor ? "true" : "false");
        out += ",\"pot\":" + std::string(part.isPotentiometer ? "true" : "false");
        out += ",\"calculated\":" + JsonNumber(part.calculated);
        out += ",\"standard\":" + JsonNumber(part.standard);
        out += ",\"series\":" + Quoted(analysis::SeriesName(part.series)) + "}";
    }
    return out + "]}";
}

// The summary's figures and then the stage after the network (the command
// line's default stage), as the command line prints them.
std::string SummaryJson(const analysis::Summary& s, const analysis::StageFigures& stage,
                        char separator) {
    std::vector<analysis::FigureLine> figures = analysis::SummaryFigureLines(s, separator);
    // The returned container is a temporary that lives until the loop ends, so its lines can be
    // moved out instead of copied. StageNoise{} here must match the one sv_summary passes to
    // MeasureStage, or the text would describe another stage than the one measured.
    for (analysis::FigureLine& line :
         analysis::StageFigureLines(stage, analysis::StageNoise{}, separator)) {
        figures.push_back(std::move(line));
    }
    std::string lines;
    for (const analysis::FigureLine& line : figures) {
        lines += (lines.empty() ? "{\"caption\":" : ",{\"caption\":") + Quoted(line.caption) +
                 ",\"text\":" + Quoted(line.text) + "}";
    }
    // SummaryJsonMembers supplies bare members, so the braces are added here and "lines" can join
    // them in the same object.
    return "{" + analysis::SummaryJsonMembers(s) + ",\"lines\":[" + lines + "]}";
}

// The session's standard values in the series named; none for a name that
// is not a series.
const analysis::StandardChoice* StandardChoiceIn(session::Session& session,
                                                 const char* resistorSeries,
                                                 const char* capacitorSeries) {
    const auto resistors = analysis::SeriesFromName(resistorSeries);
    const auto capacitors = analysis::SeriesFromName(capacitorSeries);
    // Both names are checked before the session is touched, so one unknown name leaves the series
    // chosen earlier in place.
    if (!resistors || !capacitors) {
        return nullptr;
    }
    // The series stay set in the session after this call. The pointer returned below refers to the
    // session's own choice, so it must be used before the session changes again.
    session.setSeries(*resistors, *capacitors);
    const auto& choice = session.standardChoice();
    return choice ? &*choice : nullptr;
}

} // namespace

extern "C" {

// Makes the same test as Separator: a code answered with 1 is used as given by the other calls,
// and one answered with 0 becomes '.' there.
int sv_usable_separator(int code) {
    return core::IsUsableDecimalSeparator(static_cast<char>(code)) ? 1 : 0;
}

// Replaces the design whatever the outcome. After a refused input sv_sweep returns null and
// sv_pot_end_limit NaN until a design is set again.
const char* sv_calculate(const char* input, int separator) {
    return Answer(CalculationAnswer(input, Separator(separator)));
}

int sv_set_conditions(double treble, double bass, double trebleShare, double bassShare,
                      double potEndOhms, double sourceOhms, double loadOhms, double loadFarads) {
    // The page calls through a C interface and expects a 0, so exceptions from the taper, the
    // validation or the session are turned into that here.
    try {
        // The ranges are written as negated comparisons so that NaN is refused too: NaN >= 0 is
        // false, and the negation makes it true. The load differs from the rest: 0 and NaN are
        // refused, while a negative or infinite value passes and means an open output.
        if (!(treble >= 0 && treble <= 100 && bass >= 0 && bass <= 100) ||
            !(sourceOhms >= 0 && std::isfinite(sourceOhms)) || !(loadFarads >= 0) ||
            !std::isfinite(loadFarads) || std::isnan(loadOhms) || loadOhms == 0 ||
            !(potEndOhms >= 0 && std::isfinite(potEndOhms))) {
            return 0;
        }
        session::Session& session = Current().session;
        // All changes go into a copy that is stored in the last step, so a refusal at any point
        // before it leaves the session as it was. Choices not given here, such as the tolerances,
        // carry over.
        session::SessionChoices choices = session.choices();
        analysis::Conditions& conditions = choices.conditions;
        conditions.treblePercent = treble;
        conditions.bassPercent = bass;
        conditions.trebleTaper = analysis::Taper(trebleShare);
        conditions.bassTaper = analysis::Taper(bassShare);
        conditions.potEndOhms = potEndOhms;
        conditions.sourceOhms = sourceOhms;
        // The copy may still hold the load of an earlier call, so it is cleared first. A load of
        // -1 then stays empty, which is open, while 10000 is set as 10000 ohms.
        conditions.loadOhms.reset();
        if (loadOhms > 0 && std::isfinite(loadOhms)) {
            conditions.loadOhms = loadOhms;
        }
        conditions.loadFarads = loadFarads;
        // The check needs a network, which exists only with a design. Without one the conditions
        // are stored as they are, and StartSession deals with pot ends that a later design cannot
        // hold.
        if (session.design()) {
            // Pot ends the tracks of the tolerance study cannot hold are
            // refused, as the window refuses them.
            analysis::Validate(session.network(), conditions, choices.tolerance);
        }
        session.setChoices(choices);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int sv_set_tolerance(double resistorPercent, double capacitorPercent, double trackPercent,
                     double taperSpreadPercent, double linearLawPercent) {
    try {
        // Starts from the current tolerances, so any field not assigned below keeps its value. The
        // ranges are not checked here: a refusal by setTolerance arrives as an exception and
        // becomes 0.
        analysis::PartTolerances tolerance = Current().session.choices().tolerance;
        tolerance.resistorPercent = resistorPercent;
        tolerance.capacitorPercent = capacitorPercent;
        tolerance.potTrackPercent = trackPercent;
        tolerance.taperSpreadPercent = taperSpreadPercent;
        tolerance.linearLawPercent = linearLawPercent;
        Current().session.setTolerance(tolerance);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

// NaN stands for no design because 0 could be taken for a real limit.
double sv_pot_end_limit() {
    const auto& design = Current().session.design();
    return design ? Current().session.potEndLimitOhms(*design) : std::nan("");
}

const double* sv_sweep(double treble, double bass, int pointsPerDecade) {
    web::State& state = Current();
    if (!state.session.design()) {
        return nullptr;
    }
    // The knobs are set in a local copy, so sweeping while a knob is dragged does not alter the
    // positions stored by sv_set_conditions.
    analysis::Conditions conditions = state.session.conditions();
    conditions.treblePercent = treble;
    conditions.bassPercent = bass;
    const auto points =
        analysis::Response(state.session.network(), conditions).sweep(pointsPerDecade);
    // The count comes first, then three numbers a point: two points make 1 + 2 * 3 = 7 doubles,
    // starting with 2. Assigning to the shared vector reuses its memory from sweep to sweep, but
    // it may still move when it grows, so the page must not hold on to an old pointer.
    state.numbers.assign(1, static_cast<double>(points.size()));
    for (const auto& point : points) {
        state.numbers.insert(state.numbers.end(),
                             {point.frequencyHz, point.magnitudeDb, point.phaseDeg});
    }
    return state.numbers.data();
}

const char* sv_summary(int separator) {
    // The separator affects only the worded figures; the JSON members are written without it.
    const char shown = Separator(separator);
    return Guarded([shown](const session::Session& session) {
        const analysis::Network& network = session.network();
        const analysis::Conditions& conditions = session.conditions();
        return SummaryJson(analysis::Summarize(network, conditions, shown),
                           analysis::MeasureStage(network, conditions, analysis::StageNoise{}),
                           shown);
    });
}

const char* sv_standard_values(const char* resistorSeries, const char* capacitorSeries) {
    // The session is taken as non-const because looking up the parts also stores the two series in
    // it.
    return Guarded([&](session::Session& session) {
        const auto* choice = StandardChoiceIn(session, resistorSeries, capacitorSeries);
        return choice ? PartsJson(*choice) : std::string("{\"error\":\"unknown series\"}");
    });
}

const char* sv_netlist() {
    return Guarded([](const session::Session& session) {
        // Without edits the netlist is written in the exporter's default form and needs no notes,
        // so it returns early.
        if (!session.valuesEdited()) {
            return "{\"text\":" +
                   Quoted(analysis::SpiceNetlist(session.network(), session.conditions())) + "}";
        }
        // Values typed or designed are no single-precision results: written
        // to the last digit and named under the title line, as the window
        // writes them.
        std::string netlist = analysis::SpiceNetlist(session.network(), session.conditions(),
                                                     analysis::kDefaultPointsPerDecade,
                                                     analysis::NetlistValues::Exact);
        std::string notes;
        for (const std::string& line : session.editedValueLines()) {
            // A line starting with * is a comment in SPICE, so the notes do not change the
            // circuit.
            notes += "* " + line + "\n";
        }
        // SPICE reads the first line as the title, so the notes go right after its line break. If
        // there were no line break, find would give npos, adding 1 would wrap to 0, and the notes
        // would land at the start.
        netlist.insert(netlist.find('\n') + 1, notes);
        return "{\"text\":" + Quoted(netlist) + "}";
    });
}

const char* sv_parts_csv(const char* resistorSeries, const char* capacitorSeries) {
    return Guarded([&](session::Session& session) {
        // Uses the same lookup as sv_standard_values, so the file lists the same parts for the
        // same two names, and those series likewise stay set in the session.
        const auto* choice = StandardChoiceIn(session, resistorSeries, capacitorSeries);
        return choice ? "{\"text\":" +
                            Quoted(analysis::PartsListCsv(*choice, session.conditions(),
                                                          session.edited().origins)) +
                            "}"
                      : std::string("{\"error\":\"unknown series\"}");
    });
}

double sv_parse_quantity(const char* text, int kind, int separator) {
    // Any kind other than 2 is read as a resistance, and any other than 1 gets no exception for
    // zero.
    const bool farads = kind == 2;
    const auto value = analysis::ParseQuantity(
        text, farads ? analysis::QuantityKind::Capacitance : analysis::QuantityKind::Resistance,
        Separator(separator));
    if (!value) {
        return std::nan("");
    }
    // Zero ohms is let through for kind 1 before the range test, since a source may have no
    // resistance. A capacitance of zero is left to IsAcceptedFarads.
    const bool accepted = farads ? analysis::IsAcceptedFarads(*value)
                                 : (kind == 1 && *value == 0.0) || analysis::IsAcceptedOhms(*value);
    return accepted ? *value : std::nan("");
}

// The answer is the bare text, not JSON like the other texts returned here, so the page must not
// parse it.
const char* sv_format_quantity(double value, const char* unit, int digits, int separator) {
    return Answer(analysis::FormatQuantity(value, unit, digits, Separator(separator)));
}

const char* sv_tapers(int separator) {
    std::string out;
    for (const double share : analysis::kOfferedTaperShares) {
        const analysis::Taper taper(share);
        const char letter = analysis::CatalogueLetterOf(taper);
        // The first pass also writes the opening bracket, so the list of offered shares must not
        // be empty. A letter of 0 means the taper has none and goes out as an empty string.
        out += (out.empty() ? "[{\"share\":" : ",{\"share\":") + JsonNumber(share) +
               ",\"letter\":" + Quoted(letter == 0 ? std::string() : std::string(1, letter)) +
               ",\"name\":" + Quoted(analysis::TaperName(taper, Separator(separator))) + "}";
    }
    return Answer(out + "]");
}

// The share returned is in the form sv_set_conditions takes for trebleShare and bassShare, so the
// page can pass it straight on.
double sv_parse_taper(const char* text, int separator) {
    const auto taper = analysis::ParseTaper(text, Separator(separator));
    return taper ? taper->midShare() : std::nan("");
}

const char* sv_title_lines(int separator, int bandShown) {
    const char shown = Separator(separator);
    // The design is read without a check inside, so this may run only when one is set.
    return Guarded([=](const session::Session& session) {
        analysis::TitleBlock title =
            analysis::TitleBlockOf(session.design()->potKiloOhms, session.conditions(), shown);
        title.editedValues = session.editedValueLines();
        // Without the band the title's tolerances keep their default, so a plot does not quote
        // tolerances it does not draw.
        if (bandShown != 0) {
            title.tolerances = session.choices().tolerance;
        }
        title.relativeGain = session.choices().relativeGain;
        return JsonStrings(analysis::TitleLines(title, shown));
    });
}

// Any non-zero value switches it on. The numbers of sv_sweep stay absolute, so the page subtracts
// sv_reference_gain_db itself: -18 dB against a reference of -20 dB is drawn as +2 dB.
void sv_set_relative_gain(int relative) {
    Current().session.setRelativeGain(relative != 0);
}

double sv_reference_gain_db(void) {
    return Current().session.referenceGainDb().value_or(std::numeric_limits<double>::quiet_NaN());
}

} // extern "C"
