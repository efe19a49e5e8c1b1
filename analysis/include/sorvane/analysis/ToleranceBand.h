// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/Tolerance.h"
#include "sorvane/analysis/WorstCase.h"

#include <span>
#include <vector>

namespace sorvane::analysis {

// The response of networks built from real parts at one frequency, in dB.
struct BandPoint {
    double frequencyHz = 0;
    double nominalDb = 0;
    double p5Db = 0; // percentiles of the samples
    double p50Db = 0;
    double p95Db = 0;
    double minDb = 0; // the worst case: the extremes over the whole tolerance box
    double maxDb = 0;
};

// The widest p95 - p5 over a band of samples, with its standard error: the
// spread the same study with another seed would show (see SampleBand).
struct BandWidth {
    double widthDb = 0;
    double standardErrorDb = 0;
};

struct ToleranceBand {
    std::vector<BandPoint> points; // at SweepFrequencies(pointsPerDecade)
    double band90WidthDb = 0;      // the largest p95 - p5 over the band
    double band90WidthErrorDb = 0; // its standard error
    double envelopeWidthDb = 0;    // the largest max - min over the band
    // The same samples with the pots' taper spread at 0: the part of the
    // band the fixed parts and the tracks set. The rest is the knob's
    // calibration, which the listener corrects by turning the knob.
    double band90WithoutTaperDb = 0;
    double band90WithoutTaperErrorDb = 0;
};

// The p-quantile (0 <= p <= 1) of the values, reordering them: the order
// statistics x(1) <= .. <= x(n) interpolated linearly at the position
// 1 + (n - 1) p (the default of R and NumPy, "type 7"). Throws
// std::invalid_argument for no values or p outside [0, 1].
double Percentile(std::span<double> values, double p);

// The samples' percentiles at each frequency, with the parts' tolerances
// given one by one (the tolerances's seed, samples and distribution).
// widthErrorDb is the standard error of p95 - p5 from the samples' own
// order statistics: a p-quantile of n samples moves by sqrt(n p (1 - p))
// ranks from one study to the next, so the values that many ranks either
// side of it span twice its standard error, whatever the distribution.
struct SampledBand {
    std::vector<double> p5Db, p50Db, p95Db;
    std::vector<double> widthErrorDb;
};
SampledBand SampleBand(const Network& network, const Conditions& conditions,
                       const PartTolerances& tolerances, const PartPercents& percents,
                       std::span<const double> frequenciesHz);

// The widest p95 - p5 of the band and its standard error at that frequency.
BandWidth WidestBand(const SampledBand& band);

// The decimal places a width with this standard error supports: the
// error's first significant digit, 0 to 3 places; 2 without an error.
int PlacesOfError(double standardErrorDb);

// The parts' percents with the tapers' spread at 0.
PartPercents WithoutTaperSpread(PartPercents percents);

// Nominal, percentiles and worst case over the sweep.
ToleranceBand AnalyseTolerance(const Network& network, const Conditions& conditions,
                               const PartTolerances& tolerances,
                               int pointsPerDecade = kDefaultPointsPerDecade);

// Two channels of a real build: each channel's fixed parts and pot tracks
// drawn on their own within their tolerances (the left channel is sample k
// of the study, the right one its own draw), and each dual-gang pot's two
// gangs within its tracking (GangTrackingOf): the right gang's share at mid
// rotation is the left one's (spread by the taper spread, or for a linear
// pot by its law tolerance) times 1 + sharePercent / 100 times a
// deviation of the right channel's draw. The largest left-right difference
// over the frequencies, one per sample; its median and 95th percentile over
// the tolerances's samples.
struct StereoSpread {
    double medianDb = 0;
    double p95Db = 0;
};
StereoSpread AnalyseStereo(const Network& network, const Conditions& conditions,
                           const PartTolerances& tolerances, std::span<const double> frequenciesHz);

// The two channels of sample k as AnalyseStereo builds them.
struct StereoPair {
    BuiltNetwork left;
    BuiltNetwork right;
};
StereoPair BuildStereoPair(const Network& network, const Conditions& conditions,
                           const PartTolerances& tolerances, int k);

} // namespace sorvane::analysis
