// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Elements.h"
#include "sorvane/analysis/TargetDesign.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::cli {

// What the analysis modes are asked to change in the calculated network:
// values set by hand (--set NAME=VALUE) and a design to targets
// (--bass-target, --treble-target, --flat-within).
struct DesignRequest {
    std::vector<analysis::HandValue> handValues;
    std::optional<analysis::Targets> targets; // any of the three options given
    bool operator==(const DesignRequest&) const = default;
};

class DesignOptions {
public:
    static bool isDesignOption(std::string_view option);
    // The one option that may be given more than once (once per element).
    static constexpr std::string_view kSet = "--set";

    // Reads one option's value into the request; false, with `error` (a
    // usage error naming the option), when it is refused.
    static bool read(const std::string& option, const std::string& value, char separator,
                     DesignRequest& request, std::string& error);
    // Why the request as a whole cannot be used (a bass target above the
    // treble one); empty when it can.
    static std::string check(const DesignRequest& request);
};

} // namespace sorvane::cli
