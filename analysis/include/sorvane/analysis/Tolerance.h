// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvane::analysis {

// The parts whose values spread: the fixed resistors and capacitors, the
// two pots' whole tracks and the two pots' tapers (their centre shares).
// The end resistance of the tracks, the source and the load stay as given.
enum class Part { R2, R4, R5, C1, C2, C3, C4, R1Track, R3Track, R1Taper, R3Taper };
inline constexpr std::size_t kTolerancedParts = 11;
inline constexpr std::array<Part, kTolerancedParts> kTolerancedPartList = {
    Part::R2, Part::R4,      Part::R5,      Part::C1,      Part::C2,     Part::C3,
    Part::C4, Part::R1Track, Part::R3Track, Part::R1Taper, Part::R3Taper};

enum class PartKind { Resistor, Capacitor, PotTrack, Taper };
PartKind KindOf(Part part);
// "R2" .. "C4"; the tracks are "R1" and "R3", their tapers "R1 taper" and "R3 taper".
std::string_view Designator(Part part);

// How each part's deviation is drawn within its tolerance t: uniformly over
// [-t, +t], or normally with the standard deviation t / 3, redrawn when it
// falls beyond t (so that no sample leaves the worst-case envelope).
enum class Distribution { Uniform, Normal };

// The tolerances of the parts as bought, in percent of the nominal value.
// A pot's taper varies by its centre share: the smaller of the shares below
// and above the wiper at mid rotation (10 % for a log pot, 10 % above for a
// reverse-log one) spreads by taperSpreadPercent of itself, so 10 % becomes
// 7 % to 13 % at the default. A linear pot's share at mid rotation spreads
// by linearLawPercent of its 50 %, its linearity as catalogues give it.
struct PartTolerances {
    static constexpr double kDefaultResistorPercent = 5;
    static constexpr double kDefaultCapacitorPercent = 10;
    static constexpr double kDefaultPotTrackPercent = 20;
    static constexpr double kDefaultTaperSpreadPercent = 30;
    static constexpr int kDefaultSamples = 1000;
    static constexpr std::uint64_t kDefaultSeed = 16;
    // The two gangs of a stereo pot: their centre shares differ by up to
    // this share of themselves (10 % against 9 % to 11 %), which keeps a
    // pair of 10 % log gangs within 1.45 dB from 0 to -40 dB (GangTracking.h).
    static constexpr double kDefaultTrackingPercent = 10;
    // A linear pot's law: its share at mid rotation within 50 % +-4 points,
    // the 4 % linearity tolerance a carbon-track catalogue gives, so 8 % of
    // the share itself.
    static constexpr double kDefaultLinearLawPercent = 8;
    // 50 % +-25 points, far beyond any catalogue: the gangs' 1 dB tracking
    // needs shares within 5.7 %, which a law taking the share past 0.95
    // would leave no room for below 1.
    static constexpr double kMaxLinearLawPercent = 50;
    // A linear pot's two gangs, in the datasheet form: within 1 dB from 0 to
    // -40 dB, 5.7 % of the 50 % share. Catalogues bound linear tandems as
    // loosely as log ones (3 dB over 0 to -20 dB in the one consulted); a
    // linear track has no steep start for an offset of the print to turn
    // into decibels, so the typical pair is taken far closer. --tracking-db
    // gives a catalogue's own bound instead.
    static constexpr double kDefaultLinearTrackingDb = 1;
    // The datasheet form of the tracking can be given from 0 dB up to this;
    // 20 dB apart the gangs no longer track at all.
    static constexpr double kMaxTrackingDb = 20;
    static constexpr double kMaxPercent = 90; // every part keeps a tenth of its value
    static constexpr int kMaxSamples = 1000000;

    double resistorPercent = kDefaultResistorPercent;
    double capacitorPercent = kDefaultCapacitorPercent;
    double potTrackPercent = kDefaultPotTrackPercent;
    double taperSpreadPercent = kDefaultTaperSpreadPercent;
    double linearLawPercent = kDefaultLinearLawPercent;
    int samples = kDefaultSamples;
    std::uint64_t seed = kDefaultSeed;
    Distribution distribution = Distribution::Uniform;
    double trackingPercent = kDefaultTrackingPercent;
    // The gangs' tracking as datasheets give it (--tracking-db): the largest
    // difference in dB over 0 to -40 dB. When given it sets every pot's
    // tracking, linear or not, instead of trackingPercent.
    std::optional<double> trackingDb;

    // A taper's tolerance depends on its pot's law (taperSpreadPercent, or
    // linearLawPercent for a linear pot), so the conditions name the law.
    double percentOf(Part part, const Conditions& conditions) const;
    double taperPercentOf(const Taper& taper) const;
    bool operator==(const PartTolerances&) const = default;
};

// Throws std::invalid_argument for a tolerance outside 0 .. kMaxPercent (a
// linear law's outside 0 .. kMaxLinearLawPercent), a
// tracking in dB outside 0 .. kMaxTrackingDb or a sample count outside
// 1 .. kMaxSamples.
void Validate(const PartTolerances& tolerances);

// The end resistance a study of the tolerances can take: each sample's and each
// corner's pot must keep some track between its two ends, so the end
// resistance must stay below half the shorter pot's track at the low end of
// its tolerance (47 kOhm at -20 % leaves 37.6 kOhm, so below 18.8 kOhm).
double ShortestTrackOhms(const Network& network, const PartTolerances& tolerances);
bool IsAcceptedEndOhms(double endOhms, const Network& network, const PartTolerances& tolerances);
// Validate(tolerances), Validate(network, conditions), and the end resistance
// against the shortest track of the study.
void Validate(const Network& network, const Conditions& conditions,
              const PartTolerances& tolerances);

// Each part's tolerance in percent, in the order of kTolerancedPartList, for
// the pots' laws as the conditions give them.
using PartPercents = std::array<double, kTolerancedParts>;
PartPercents PartPercentsOf(const PartTolerances& tolerances, const Conditions& conditions);

// One drawn set of parts: each part's relative deviation, from -1 to +1 of
// its tolerance.
using PartDeviations = std::array<double, kTolerancedParts>;

// Sample k (1 .. samples) of a seed: its own generator (splitmix64 seeded from
// the seed and k) gives the same deviations on every host and compiler,
// whichever other samples are drawn. The normal distribution goes through
// std::log and std::cos, whose last bit may differ between C libraries.
PartDeviations DrawDeviations(std::uint64_t seed, int k, Distribution distribution);

// A network and conditions built from real parts.
struct BuiltNetwork {
    Network network;
    Conditions conditions;
};

// The parts at the given deviations (each scaled by its tolerance).
BuiltNetwork Build(const Network& network, const Conditions& conditions,
                   const PartPercents& percents, const PartDeviations& deviations);
// Sample k of the tolerances: Build at DrawDeviations(tolerances.seed, k, tolerances.distribution).
BuiltNetwork BuildSample(const Network& network, const Conditions& conditions,
                         const PartTolerances& tolerances, int k);

// A taper whose centre share (the smaller of the shares below and above the
// wiper) is scaled by `factor` (0 < factor < 2), as Taper::asBuilt takes it,
// beyond the 1 % to 99 % a designer names where the factor takes it there.
// A linear taper's 50 % is scaled alike: 46 % to 54 % at +-8 %.
Taper ScaledTaper(const Taper& taper, double factor);

} // namespace sorvane::analysis
