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

// Which values the analysis modes study (--build): the network as worked
// out (calculated, set by hand, designed) or the standard values its parts
// list says to buy.
enum class Build { Calculated, Standard };

// What the analysis modes are asked to change in the calculated network:
// values set by hand (--set NAME=VALUE), a design to targets
// (--bass-target, --treble-target, --flat-within) and the build studied.
struct DesignRequest {
    std::vector<analysis::HandValue> handValues;
    std::optional<analysis::Targets> targets; // any of the three options given
    Build build = Build::Calculated;
    bool operator==(const DesignRequest&) const = default;
};

class DesignOptions {
public:
    static bool isDesignOption(std::string_view option);
    // The one option that may be given more than once (once per element).
    static constexpr std::string_view kSet = "--set";
    static constexpr std::string_view kBuild = "--build";
    // "calculated", "standard": as --build takes them and the batch record names them.
    static std::string_view buildName(Build build);

    // Reads one option's value into the request; false, with `error` (a
    // usage error naming the option), when it is refused.
    static bool read(const std::string& option, const std::string& value, char separator,
                     DesignRequest& request, std::string& error);
    // Why the request as a whole cannot be used (a bass target above the
    // treble one); empty when it can.
    static std::string check(const DesignRequest& request);
};

} // namespace sorvane::cli
