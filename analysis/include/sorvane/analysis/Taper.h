// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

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
    // Throws std::invalid_argument outside [kMinMidShare, kMaxMidShare].
    explicit Taper(double midShare);
    static Taper linear() { return Taper(kLinearMidShare); }
    static Taper log() { return Taper(kLogMidShare); }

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
    double midShare_ = kLogMidShare;
};

} // namespace sorvane::analysis
