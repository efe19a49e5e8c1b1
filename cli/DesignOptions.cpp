// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/DesignOptions.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/core/TerminalText.h"

#include <algorithm>
#include <array>

namespace sorvane::cli {

namespace {

using analysis::QuantityKind;

constexpr std::array<std::string_view, 5> kOptions = {DesignOptions::kSet, "--bass-target",
                                                      "--treble-target", "--flat-within",
                                                      DesignOptions::kBuild};

constexpr std::array<Build, 2> kBuilds = {Build::Calculated, Build::Standard};

std::string Refused(std::string_view option, std::string_view needs, const std::string& value) {
    return std::string(option) + " needs " + std::string(needs) + ", not '" +
           core::TerminalText::visible(value) + "'";
}

constexpr std::string_view kSetNeeds =
    "NAME=VALUE with NAME one of R1 .. R5 and C1 .. C4, and VALUE a resistance in ohms (Ohm, "
    "Ω or RKM code such as 4k7) from 1 mOhm to 1 TOhm or a capacitance in farads (F) from "
    "1 fF to 1 F";

bool ReadSet(const std::string& value, char separator, DesignRequest& request, std::string& error) {
    const std::size_t equals = value.find('=');
    const std::optional<analysis::Element> element =
        equals == std::string::npos ? std::nullopt
                                    : analysis::ElementFromName(value.substr(0, equals));
    if (!element) {
        error = Refused(DesignOptions::kSet, kSetNeeds, value);
        return false;
    }
    const bool capacitor = analysis::IsCapacitor(*element);
    const std::optional<double> number = analysis::ParseQuantity(
        value.substr(equals + 1), capacitor ? QuantityKind::Capacitance : QuantityKind::Resistance,
        separator);
    const bool accepted =
        number && (capacitor ? *number != 0.0 && analysis::IsAcceptedFarads(*number)
                             : analysis::IsAcceptedOhms(*number));
    if (!accepted) {
        error = Refused(DesignOptions::kSet, kSetNeeds, value);
        return false;
    }
    const bool repeated =
        std::any_of(request.handValues.begin(), request.handValues.end(),
                    [&](const analysis::HandValue& given) { return given.element == *element; });
    if (repeated) {
        error =
            "--set " + std::string(analysis::ElementName(*element)) + " is given more than once";
        return false;
    }
    request.handValues.push_back({*element, *number});
    return true;
}

// DB@HZ: 12@100, 12@10k, 9.5@2.2kHz.
std::optional<analysis::ShelfTarget> ReadShelf(const std::string& value, char separator) {
    const std::size_t at = value.find('@');
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<double> db =
        analysis::ParseQuantity(value.substr(0, at), QuantityKind::Number, separator);
    const std::optional<double> hz =
        analysis::ParseQuantity(value.substr(at + 1), QuantityKind::Frequency, separator);
    if (!db || !hz || !(*db > 0 && *db <= analysis::kMaxTargetDb) ||
        !(*hz >= analysis::kMinTargetHz && *hz <= analysis::kMaxTargetHz)) {
        return std::nullopt;
    }
    return analysis::ShelfTarget{*db, *hz};
}

} // namespace

bool DesignOptions::isDesignOption(std::string_view option) {
    return std::find(kOptions.begin(), kOptions.end(), option) != kOptions.end();
}

std::string_view DesignOptions::buildName(Build build) {
    return build == Build::Standard ? "standard" : "calculated";
}

bool DesignOptions::read(const std::string& option, const std::string& value, char separator,
                         DesignRequest& request, std::string& error) {
    if (option == kSet) {
        return ReadSet(value, separator, request, error);
    }
    if (option == kBuild) {
        const auto named = std::find_if(kBuilds.begin(), kBuilds.end(),
                                        [&value](Build b) { return buildName(b) == value; });
        if (named == kBuilds.end()) {
            error = Refused(option, "calculated or standard", value);
            return false;
        }
        request.build = *named;
        return true;
    }
    analysis::Targets& targets = request.targets ? *request.targets : request.targets.emplace();
    if (option == "--flat-within") {
        const std::optional<double> db =
            analysis::ParseQuantity(value, QuantityKind::Number, separator);
        if (!db || !(*db > 0 && *db <= analysis::kMaxFlatWithinDb)) {
            error = Refused(option,
                            "a peak-to-peak spread in dB (a plain number) above 0 and at "
                            "most 40",
                            value);
            return false;
        }
        targets.flatWithinDb = *db;
        return true;
    }
    const std::optional<analysis::ShelfTarget> shelf = ReadShelf(value, separator);
    if (!shelf) {
        error = Refused(option,
                        "DB@HZ: a boost and cut in dB (a plain number) above 0 and at most 60, "
                        "at a frequency in " +
                            std::string(analysis::UnitDescription(QuantityKind::Frequency)) +
                            " from 10 Hz to 40 kHz, such as 12@100 or 12@10k",
                        value);
        return false;
    }
    (option == "--bass-target" ? targets.bass : targets.treble) = *shelf;
    return true;
}

std::string DesignOptions::check(const DesignRequest& request) {
    if (request.targets && !(request.targets->bass.hz < request.targets->treble.hz)) {
        return "--bass-target needs a frequency below the treble target's";
    }
    return {};
}

} // namespace sorvane::cli
