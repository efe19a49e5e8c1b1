// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Tolerance.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sorvane::analysis {

// Corner c puts part i of kTolerancedPartList at the upper end of its
// tolerance when bit i of c is set, else at the lower end.
inline constexpr std::uint32_t kCornerCount = 1U << kTolerancedParts;
PartDeviations CornerDeviations(std::uint32_t corner);

// The worst case: the least and the greatest response over the whole
// tolerance box at each frequency, and the builds that give them.
//
// The corners alone do not bound the box. The gain is a bilinear function of
// each element, whose magnitude may peak inside a range, and a taper or a
// track moves both sections of its pot at once: at 47 kOhm, treble 70 %,
// bass 30 %, 381 Hz the bass taper's centre share at 9.3 % (inside 7-13 %)
// with every other part at a corner gives 0.09 dB more than any corner. So
// the extremes are searched for from the extreme corner, one part at a time
// over its whole range (a coarse scan, then a golden-section search around
// its best point), round after round until no part moves the response any
// further. A dense random run and ngspice on the interior extremes found by
// an independent scan stay inside (checked by the tests).
struct Envelope {
    std::vector<double> minDb, maxDb;
    std::vector<PartDeviations> minBuild, maxBuild;
};
Envelope WorstCaseEnvelope(const Network& network, const Conditions& conditions,
                           const PartPercents& percents, std::span<const double> frequenciesHz);

} // namespace sorvane::analysis
