// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Taper.h"
#include "sorvane/analysis/Tolerance.h"

#include <string>

namespace sorvane::analysis {

// How far the two gangs of a dual pot may part, in the form pot datasheets
// give it: "3 dB from 0 to -40 dB" bounds the difference between the gangs'
// attenuations, as dividers, over the rotation where one of them attenuates
// from 0 to -kTrackingRangeDb.
inline constexpr double kTrackingRangeDb = 40;

// A gang of the pot whose nominal law is `nominal`, built with the share at
// mid rotation `built` has, scaled by `factor`: a log or reverse-log gang as
// ScaledTaper scales it (its smaller share), a linear gang by its share as
// built (its 50 % moved by the law tolerance), whichever side of a half.
Taper GangTaper(const Taper& built, double factor, const Taper& nominal);

// The largest difference in dB between the gang `taper` and the gang
// GangTaper(taper, factor, taper) over the rotation where the first
// attenuates from 0 to -kTrackingRangeDb dB.
double GangDifferenceDb(const Taper& taper, double factor);

// The tracking of the two gangs of a pot with the taper `nominal`: each gang
// pair's shares at mid rotation differ by up to sharePercent of themselves,
// which keeps the worst pair within trackingDb over 0 to -kTrackingRangeDb.
struct GangTracking {
    double sharePercent = 0;
    double trackingDb = 0;
};

// The tracking the study gives a pot of the nominal taper. trackingDb when
// the tolerances give it (--tracking-db), the share found that reaches it;
// else a log or reverse-log pot's trackingPercent (--tracking) with the dB
// it comes to, and a linear pot's kDefaultLinearTrackingDb: a linear pot has
// no small share for the percent to be of. Throws std::invalid_argument for
// a trackingDb that no share within kMaxPercent reaches.
GangTracking GangTrackingOf(const Taper& nominal, const PartTolerances& tolerances);

// "gangs tracking within 1.45 dB from 0 to -40 dB (shares at mid rotation
// within 10 %)", or a phrase for each pot when their tapers differ: how
// every front end names the tracking its stereo figure assumes.
std::string GangTrackingText(const Conditions& conditions, const PartTolerances& tolerances,
                             char separator = '.');

} // namespace sorvane::analysis
