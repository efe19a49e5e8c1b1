// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cstdint>
#include <initializer_list>

namespace sorvane::session {

// What a front end shows of a session, each worked out again only after a
// change it depends on. A change names the ones it left out of date; the
// front end updates just those views.
enum class Result : std::uint16_t {
    Values = 1U << 0,      // the values as edited, their note and the window's title
    Standard = 1U << 1,    // the standard values for the series
    Summary = 1U << 2,     // the design's own figures, which name their knob settings
    Ports = 1U << 3,       // the port impedances at the knobs as set
    Noise = 1U << 4,       // the noise at the knobs as set, and the stage after the network
    Sensitivity = 1U << 5, // the parts that matter and the advice on them
    Stereo = 1U << 6,      // the spread between two channels
    Band = 1U << 7,        // what the band and the envelope are worked out for
    Curves = 1U << 8,      // the curves on the plot and how they are drawn
    Targets = 1U << 9,     // the design to the targets
    Kept = 1U << 10,       // the kept curves
    Choices = 1U << 11,    // the choices a front end remembers
};

// A set of Results.
class Stale {
public:
    constexpr Stale() = default;
    constexpr Stale(Result result) : bits_(static_cast<std::uint16_t>(result)) {}
    constexpr Stale(std::initializer_list<Result> results) {
        for (const Result result : results) {
            bits_ |= static_cast<std::uint16_t>(result);
        }
    }
    // Every result.
    static constexpr Stale All() {
        Stale all;
        all.bits_ = (static_cast<std::uint16_t>(Result::Choices) << 1) - 1;
        return all;
    }

    constexpr bool has(Result result) const {
        return (bits_ & static_cast<std::uint16_t>(result)) != 0;
    }
    constexpr bool any(Stale other) const { return (bits_ & other.bits_) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr Stale& operator|=(Stale other) {
        bits_ |= other.bits_;
        return *this;
    }
    constexpr Stale operator|(Stale other) const { return other |= *this; }
    constexpr Stale without(Stale other) const {
        Stale rest;
        rest.bits_ = static_cast<std::uint16_t>(bits_ & ~other.bits_);
        return rest;
    }
    constexpr bool operator==(const Stale&) const = default;

private:
    std::uint16_t bits_ = 0;
};

} // namespace sorvane::session
