// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <optional>
#include <string_view>

namespace sorvane::analysis {

// How far along its track a pot's wiper sits for a knob position.
// The share m of the track below the wiper at mid rotation fixes the law:
// t(p) = (b^p - 1) / (b - 1), b = (1/m - 1)^2; m = 0.5 is linear (t = p).
class Taper {
public:
    static constexpr double kLinearMidShare = 0.5;
    static constexpr double kLogMidShare = 0.10; // the usual "A" pot
    static constexpr double kMinMidShare = 0.01;
    static constexpr double kMaxMidShare = 0.99;

    Taper() = default; // log, 10 %
    // A taper as a designer names it. Throws std::invalid_argument outside
    // [kMinMidShare, kMaxMidShare].
    explicit Taper(double midShare);
    // A built pot's taper: its centre share strays with the part beyond the
    // shares a designer names (a 1 % taper spread by 30 % runs from 0.7 % to
    // 1.3 %), so any share strictly between 0 and 1 is taken; the law holds
    // for all of them. Throws std::invalid_argument for 0, 1, beyond or NaN.
    static Taper asBuilt(double midShare);
    static Taper linear() { return Taper(kLinearMidShare); }
    static Taper log() { return Taper(kLogMidShare); }
    // The letters pot catalogues print, in the Asian and European convention
    // most audio pots follow: A log (10 % at centre), B linear, C reverse log
    // (90 %). Either case; nothing for any other character. (Old American
    // catalogues used other letters, hence no other convention here.)
    static constexpr double kReverseLogMidShare = 0.90;
    static std::optional<Taper> fromCatalogueLetter(char letter);

    double midShare() const { return midShare_; }
    bool isLinear() const { return midShare_ == kLinearMidShare; }
    // The share t of the track between the wiper and the ground-side end for
    // a knob position in percent (0 = full cut, 100 = full boost); exactly 0
    // at 0 % and exactly 1 at 100 %. Throws std::invalid_argument outside
    // [0, 100] and for NaN.
    double trackShare(double positionPercent) const;
    // The share 1 - t between the wiper and the top end, worked out from the
    // distance to full rotation rather than by subtracting t from 1: just
    // below 100 % the subtraction would leave one or two significant digits
    // of a section of a few nano-ohms. Exactly 0 at 100 % and 1 at 0 %;
    // trackShare + trackShareAbove = 1 to a rounding. Same range as trackShare.
    double trackShareAbove(double positionPercent) const;

    bool operator==(const Taper&) const = default;

private:
    struct Unchecked {};
    Taper(double midShare, Unchecked) : midShare_(midShare) {}

    double midShare_ = kLogMidShare;
};

// A taper as a designer names it: "linear", "log", a catalogue letter (A, B,
// C) or the share of the track below the wiper at centre in percent, as a
// plain number or with % and without SI prefix, from 1 to 99 ("15", "15 %",
// "7,5" with the separator given): a catalogue's own figure for its log pots.
// Words and letters in either case. Nothing for anything else.
std::optional<Taper> ParseTaper(std::string_view text, char separator = '.');

} // namespace sorvane::analysis
