// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/WorstCase.h"

#include "GoldenSection.h"
#include "NetworkAlgebra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

namespace sorvane::analysis {

using algebra::Branches;
using algebra::Cx;
using algebra::Elements;

PartDeviations CornerDeviations(std::uint32_t corner) {
    PartDeviations deviations{};
    for (std::size_t i = 0; i < kTolerancedParts; ++i) {
        deviations[i] = ((corner >> i) & 1U) != 0 ? 1.0 : -1.0;
    }
    return deviations;
}

namespace {

// The parts each branch depends on, as bits of a corner.
constexpr std::uint32_t Bit(Part part) {
    return 1U << static_cast<unsigned>(part);
}
constexpr std::array<Part, 4> kTrebleParts = {Part::C1, Part::C2, Part::R1Track, Part::R1Taper};
constexpr std::array<Part, 6> kBassParts = {Part::R2, Part::C3,      Part::C4,
                                            Part::R4, Part::R3Track, Part::R3Taper};

// Spreads the bits of a small index over the corner bits of the parts.
template <std::size_t N>
std::uint32_t CornerOf(std::uint32_t index, const std::array<Part, N>& parts) {
    std::uint32_t corner = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (((index >> i) & 1U) != 0) {
            corner |= Bit(parts[i]);
        }
    }
    return corner;
}

struct CornerExtremes {
    std::vector<std::uint32_t> low, high;
};

// Each branch depends on a few parts only: the treble branches on C1, C2 and
// the treble pot (16 corners), the bass branches on R2, R4, C3, C4 and the
// bass pot (64), G5 on R5 (2). At each frequency the branches are worked out
// for their own corners, and the 2048 corners of the whole network only
// combine them.
CornerExtremes ExtremeCorners(const Network& network, const Conditions& conditions,
                              const PartPercents& percents, std::span<const double> omegas) {
    constexpr std::uint32_t kTreble = 1U << kTrebleParts.size();
    constexpr std::uint32_t kBass = 1U << kBassParts.size();
    const auto elementsAt = [&](std::uint32_t corner) {
        const BuiltNetwork built = Build(network, conditions, percents, CornerDeviations(corner));
        return algebra::ElementsOf(built.network, built.conditions);
    };
    std::array<Elements, kTreble> treble{};
    for (std::uint32_t t = 0; t < kTreble; ++t) {
        treble[t] = elementsAt(CornerOf(t, kTrebleParts));
    }
    std::array<Elements, kBass> bass{};
    for (std::uint32_t b = 0; b < kBass; ++b) {
        bass[b] = elementsAt(CornerOf(b, kBassParts));
    }
    const std::array<double, 2> g5 = {1.0 / elementsAt(0).R5, 1.0 / elementsAt(Bit(Part::R5)).R5};
    const double sourceOhms = treble[0].sourceOhms;

    CornerExtremes extremes;
    std::array<std::pair<Cx, Cx>, kTreble> trebleBranches{};
    std::array<std::pair<Cx, Cx>, kBass> bassBranches{};
    for (double omega : omegas) {
        for (std::uint32_t t = 0; t < kTreble; ++t) {
            trebleBranches[t] = {algebra::TrebleTop(treble[t], omega),
                                 algebra::TrebleFootAndLoad(treble[t], omega)};
        }
        for (std::uint32_t b = 0; b < kBass; ++b) {
            bassBranches[b] = {algebra::BassTop(bass[b], omega), algebra::BassFoot(bass[b], omega)};
        }
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        std::uint32_t lowCorner = 0;
        std::uint32_t highCorner = 0;
        for (std::uint32_t r = 0; r < 2; ++r) {
            for (std::uint32_t t = 0; t < kTreble; ++t) {
                for (std::uint32_t b = 0; b < kBass; ++b) {
                    const Branches branches{trebleBranches[t].first, trebleBranches[t].second,
                                            bassBranches[b].first, bassBranches[b].second, g5[r]};
                    const double norm = algebra::GainNorm(branches, sourceOhms);
                    if (norm < low || norm > high) {
                        const std::uint32_t corner = CornerOf(t, kTrebleParts) |
                                                     CornerOf(b, kBassParts) |
                                                     (r != 0 ? Bit(Part::R5) : 0U);
                        if (norm < low) {
                            low = norm;
                            lowCorner = corner;
                        }
                        if (norm > high) {
                            high = norm;
                            highCorner = corner;
                        }
                    }
                }
            }
        }
        extremes.low.push_back(lowCorner);
        extremes.high.push_back(highCorner);
    }
    return extremes;
}

// The search inside the box. Each part's range is scanned at five points,
// then searched by golden sections within half its range around the best
// of them, down to a thousandth of the range: an extreme inside a range
// is a smooth peak, so that much leaves it less than 1e-5 dB short (0.11 dB
// over a third of the range, the largest peak measured, curves by 5 dB per
// unit squared). A round moves every part once; the rounds stop when none
// moves the level by more than kSettledNepers.
constexpr std::array<double, 5> kScan = {-1.0, -0.5, 0.0, 0.5, 1.0};
constexpr double kResolution = 1e-3;
constexpr double kSettledNepers = 1e-9;
constexpr int kMaxRounds = 8;

class BoxSearch {
public:
    BoxSearch(const Network& network, const Conditions& conditions, const PartPercents& percents)
        : network_(network), conditions_(conditions), percents_(percents) {}

    // ln |gain| of the build at the deviations.
    double levelAt(const PartDeviations& deviations, double omega) {
        const BuiltNetwork built = Build(network_, conditions_, percents_, deviations);
        Elements e = algebra::FixedElementsOf(built.network, built.conditions);
        treble_.at(e, deviations, built, algebra::SetTrebleSections);
        bass_.at(e, deviations, built, algebra::SetBassSections);
        return 0.5 * std::log(algebra::GainNorm(algebra::BranchesAt(e, omega), e.sourceOhms));
    }

    // Moves `build` through the box as far as the level goes in the
    // direction `sign` (+1 up, -1 down); returns sign times the level there.
    double extreme(PartDeviations& build, double omega, double sign) {
        double best = sign * levelAt(build, omega);
        for (int round = 0; round < kMaxRounds; ++round) {
            const double start = best;
            for (std::size_t i = 0; i < kTolerancedParts; ++i) {
                if (percents_[i] != 0.0) {
                    best = alongPart(build, i, omega, sign, best);
                }
            }
            if (best - start <= kSettledNepers) {
                break;
            }
        }
        return best;
    }

private:
    double alongPart(PartDeviations& build, std::size_t i, double omega, double sign, double best) {
        PartDeviations trial = build;
        const auto score = [&](double x) {
            trial[i] = x;
            return sign * levelAt(trial, omega);
        };
        const auto keep = [&](double x, double value) {
            if (value > best) {
                best = value;
                build[i] = x;
            }
        };
        for (double x : kScan) {
            if (x != build[i]) {
                keep(x, score(x));
            }
        }
        const double centre = build[i];
        const double x =
            GoldenSectionMinimum([&](double y) { return -score(y); }, std::max(-1.0, centre - 0.5),
                                 std::min(1.0, centre + 0.5), kResolution);
        keep(x, score(x));
        return best;
    }

    // One pot's sections, worked out again only when its track or taper moves.
    template <Part kTrack, Part kTaper, double Elements::*kAbove, double Elements::*kBelow>
    class PotSections {
    public:
        template <typename Set>
        void at(Elements& e, const PartDeviations& d, const BuiltNetwork& built, Set set) {
            const std::pair key{d[static_cast<std::size_t>(kTrack)],
                                d[static_cast<std::size_t>(kTaper)]};
            if (!key_ || *key_ != key) {
                set(sections_, built.network, built.conditions);
                key_ = key;
            }
            e.*kAbove = sections_.*kAbove;
            e.*kBelow = sections_.*kBelow;
        }

    private:
        std::optional<std::pair<double, double>> key_;
        Elements sections_;
    };

    const Network& network_;
    const Conditions& conditions_;
    const PartPercents& percents_;
    PotSections<Part::R1Track, Part::R1Taper, &Elements::trebleAbove, &Elements::trebleBelow>
        treble_;
    PotSections<Part::R3Track, Part::R3Taper, &Elements::bassAbove, &Elements::bassBelow> bass_;
};

} // namespace

Envelope WorstCaseEnvelope(const Network& network, const Conditions& conditions,
                           const PartPercents& percents, std::span<const double> frequenciesHz) {
    const std::vector<double> omegas = algebra::AngularFrequencies(frequenciesHz);
    const CornerExtremes corners = ExtremeCorners(network, conditions, percents, omegas);
    BoxSearch search(network, conditions, percents);
    constexpr double kDbPerNeper = 20.0 / std::numbers::ln10;
    Envelope envelope;
    for (std::size_t f = 0; f < omegas.size(); ++f) {
        PartDeviations low = CornerDeviations(corners.low[f]);
        PartDeviations high = CornerDeviations(corners.high[f]);
        envelope.minDb.push_back(-kDbPerNeper * search.extreme(low, omegas[f], -1.0));
        envelope.maxDb.push_back(kDbPerNeper * search.extreme(high, omegas[f], 1.0));
        envelope.minBuild.push_back(low);
        envelope.maxBuild.push_back(high);
    }
    return envelope;
}

} // namespace sorvane::analysis
