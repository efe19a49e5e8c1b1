// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Knob positions a hair's breadth from an end of the track, against a nodal
// solution of its own in double-double arithmetic (about 32 digits). There a
// pot section of pico-ohms is an ordinary conductance: the reference stamps
// every resistor as 1/R and joins a section's nodes only when the section is
// below 1e-16 of its track, where leaving it out changes the response by
// less than 1e-16 of itself and stamping it would still keep 16 digits.
#include "sorvane/analysis/Response.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

// A double-double number hi + lo, |lo| <= ulp(hi) / 2 (Dekker; Hida, Li and
// Bailey's QD library for the algorithms).
struct Dd {
    double hi = 0;
    double lo = 0;
};

Dd QuickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

Dd TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

Dd operator+(Dd a, Dd b) {
    Dd s = TwoSum(a.hi, b.hi);
    const Dd t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = QuickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickTwoSum(s.hi, s.lo);
}

Dd operator-(Dd a) {
    return {-a.hi, -a.lo};
}

Dd operator-(Dd a, Dd b) {
    return a + -b;
}

Dd operator*(Dd a, Dd b) {
    const double p = a.hi * b.hi;
    const double e = std::fma(a.hi, b.hi, -p) + (a.hi * b.lo + a.lo * b.hi);
    return QuickTwoSum(p, e);
}

Dd operator/(Dd a, Dd b) {
    const double q1 = a.hi / b.hi;
    Dd r = a - b * Dd{q1};
    const double q2 = r.hi / b.hi;
    r = r - b * Dd{q2};
    const double q3 = r.hi / b.hi;
    return QuickTwoSum(q1, q2) + Dd{q3};
}

struct Cdd {
    Dd re;
    Dd im;
};

Cdd operator+(Cdd a, Cdd b) {
    return {a.re + b.re, a.im + b.im};
}
Cdd operator-(Cdd a, Cdd b) {
    return {a.re - b.re, a.im - b.im};
}
Cdd operator*(Cdd a, Cdd b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
Cdd operator/(Cdd a, Cdd b) {
    const Dd norm = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / norm, (a.im * b.re - a.re * b.im) / norm};
}
double Magnitude(Cdd a) {
    return std::abs(a.re.hi) + std::abs(a.im.hi);
}
std::complex<double> ToComplex(Cdd a) {
    return {a.re.hi + a.re.lo, a.im.hi + a.im.lo};
}

// The network drawn again, node by node: ground, the source, the input, the
// treble pot's top, its wiper (which is the output) and its foot, the bass
// pot's top, wiper and foot.
enum RefNode { Gnd, Src, In, TTop, Out, TFoot, BTop, BWiper, BFoot, kRefNodes };

struct Branch {
    int a;
    int b;
    Cdd admittance;
};

enum class Quantity { Gain, InputImpedance, OutputImpedance };

// A section of the track: shorted below 1e-16 of the track, else 1/R.
int Root(const std::array<int, kRefNodes>& joined, int k) {
    while (joined[static_cast<std::size_t>(k)] != k) {
        k = joined[static_cast<std::size_t>(k)];
    }
    return k;
}

void Join(std::array<int, kRefNodes>& joined, int a, int b) {
    joined[static_cast<std::size_t>(Root(joined, a))] = Root(joined, b);
}

void AddSection(std::vector<Branch>& branches, std::array<int, kRefNodes>& joined, int a, int b,
                Dd share, double track) {
    if (std::abs(share.hi) < 1e-16) {
        Join(joined, a, b);
        return;
    }
    branches.push_back({a, b, {Dd{1.0} / (share * Dd{track}), {}}});
}

std::complex<double> Reference(const Network& n, const Conditions& c, double f, Quantity what) {
    // The shares from the law itself; the share above the wiper as 1 - t in
    // double-double, exact for the double t.
    const auto below = [](double position, const Taper& taper) {
        const double mid = taper.midShare();
        if (mid == 0.5) {
            return position / 100;
        }
        const double logBase = 2 * std::log(1 / mid - 1);
        return std::expm1(position / 100 * logBase) / std::expm1(logBase);
    };
    const Dd trebleBelow{below(c.treblePercent, c.trebleTaper)};
    const Dd bassBelow{below(c.bassPercent, c.bassTaper)};
    const Cdd jw{{}, Dd{2 * std::numbers::pi * f}};
    const auto resistor = [](double ohms) { return Cdd{Dd{1.0} / Dd{ohms}, {}}; };
    const auto capacitor = [&jw](double farads) { return jw * Cdd{Dd{farads}, {}}; };

    std::array<int, kRefNodes> joined{};
    for (int k = 0; k < kRefNodes; ++k) {
        joined[static_cast<std::size_t>(k)] = k;
    }
    std::vector<Branch> branches = {
        {In, TTop, capacitor(n.C1)},     {TFoot, Gnd, capacitor(n.C2)},
        {In, BTop, resistor(n.R2)},      {BFoot, Gnd, resistor(n.R4)},
        {BTop, BWiper, capacitor(n.C3)}, {BWiper, BFoot, capacitor(n.C4)},
        {BWiper, Out, resistor(n.R5)}};
    AddSection(branches, joined, TTop, Out, Dd{1.0} - trebleBelow, n.R1);
    AddSection(branches, joined, Out, TFoot, trebleBelow, n.R1);
    AddSection(branches, joined, BTop, BWiper, Dd{1.0} - bassBelow, n.R3);
    AddSection(branches, joined, BWiper, BFoot, bassBelow, n.R3);
    if (what != Quantity::OutputImpedance) {
        if (c.loadOhms) {
            branches.push_back({Out, Gnd, resistor(*c.loadOhms)});
        }
        branches.push_back({Out, Gnd, capacitor(c.loadFarads)});
    }
    if (what != Quantity::InputImpedance) {
        const int far = what == Quantity::Gain ? Src : Gnd;
        if (c.sourceOhms == 0) {
            Join(joined, In, far);
        } else {
            branches.push_back({far, In, resistor(c.sourceOhms)});
        }
    }
    const auto root = [&joined](int k) { return Root(joined, k); };
    // Unknowns: every root but ground and, for the gain, the source (1 V).
    std::array<int, kRefNodes> index{};
    int size = 0;
    for (int k = 0; k < kRefNodes; ++k) {
        index[static_cast<std::size_t>(k)] = -1;
        if (root(k) == k && root(k) != root(Gnd) && root(k) != Src) {
            index[static_cast<std::size_t>(k)] = size++;
        }
    }
    const auto at = [&](int node) { return index[static_cast<std::size_t>(root(node))]; };
    const auto known = [&](int node) {
        return what == Quantity::Gain && root(node) == Src ? Cdd{Dd{1.0}, {}} : Cdd{};
    };
    std::vector<std::vector<Cdd>> y(static_cast<std::size_t>(size),
                                    std::vector<Cdd>(static_cast<std::size_t>(size) + 1));
    const auto cell = [&y](int row, int column) -> Cdd& {
        return y[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    };
    for (const Branch& br : branches) {
        const int a = at(br.a);
        const int b = at(br.b);
        if (root(br.a) == root(br.b)) {
            continue;
        }
        for (const auto& [self, other, otherNode] :
             {std::tuple{a, b, br.b}, std::tuple{b, a, br.a}}) {
            if (self < 0) {
                continue;
            }
            cell(self, self) = cell(self, self) + br.admittance;
            if (other >= 0) {
                cell(self, other) = cell(self, other) - br.admittance;
            } else {
                cell(self, size) = cell(self, size) + br.admittance * known(otherNode);
            }
        }
    }
    const int probe = at(what == Quantity::InputImpedance ? In : Out);
    if (probe < 0) {
        return root(Out) == Src ? 1.0 : 0.0;
    }
    if (what != Quantity::Gain) {
        cell(probe, size) = cell(probe, size) + Cdd{Dd{1.0}, {}};
    }
    // Gaussian elimination with partial pivoting, then back substitution.
    for (int col = 0; col < size; ++col) {
        int pivot = col;
        for (int row = col + 1; row < size; ++row) {
            if (Magnitude(cell(row, col)) > Magnitude(cell(pivot, col))) {
                pivot = row;
            }
        }
        std::swap(y[static_cast<std::size_t>(col)], y[static_cast<std::size_t>(pivot)]);
        for (int row = col + 1; row < size; ++row) {
            const Cdd factor = cell(row, col) / cell(col, col);
            for (int k = col; k <= size; ++k) {
                cell(row, k) = cell(row, k) - factor * cell(col, k);
            }
        }
    }
    std::vector<Cdd> v(static_cast<std::size_t>(size));
    for (int row = size - 1; row >= 0; --row) {
        Cdd sum = cell(row, size);
        for (int k = row + 1; k < size; ++k) {
            sum = sum - cell(row, k) * v[static_cast<std::size_t>(k)];
        }
        v[static_cast<std::size_t>(row)] = sum / cell(row, row);
    }
    return ToComplex(v[static_cast<std::size_t>(probe)]);
}

Network Designed(float kiloOhms) {
    return Network::fromDesign(kiloOhms,
                               core::CalculateElements(core::Extended::fromFloat(kiloOhms)).values);
}

double Db(std::complex<double> g) {
    return 20 * std::log10(std::abs(g));
}

// The distances from an end of the track, in percent of rotation.
constexpr std::array<double, 5> kDistances = {1e-300, 1e-20, 1e-14, 1e-12, 1e-9};
constexpr std::array<double, 7> kFrequencies = {20, 100, 500, 1e3, 5e3, 10e3, 20e3};

struct Position {
    bool treble; // which knob sits near the end; the other takes several settings
    bool top;    // near 100 % or near 0 %
    double distance;
};

std::string Name(const testing::TestParamInfo<Position>& info) {
    const Position& p = info.param;
    char distance[32];
    std::snprintf(distance, sizeof distance, "%.0e", p.distance);
    std::string text =
        std::string(p.treble ? "Treble" : "Bass") + (p.top ? "Below100_" : "Above0_") + distance;
    std::replace(text.begin(), text.end(), '-', 'm');
    std::replace(text.begin(), text.end(), '+', 'p');
    return text;
}

std::vector<Position> Positions() {
    std::vector<Position> positions;
    for (bool treble : {true, false}) {
        for (bool top : {false, true}) {
            for (double d : kDistances) {
                positions.push_back({treble, top, d});
            }
        }
    }
    return positions;
}

class KnobNearAnEnd : public testing::TestWithParam<Position> {};

// Every design size, three tapers, the other knob at its ends and centre,
// an ideal and a 600-ohm source, open, 10 kOhm || 1 nF and 47-ohm loads.
TEST_P(KnobNearAnEnd, MatchesTheDoubleDoubleSolutionAndNeverGains) {
    const Position& p = GetParam();
    const double position = p.top ? 100.0 - p.distance : p.distance;
    struct Load {
        std::optional<double> ohms;
        double farads;
    };
    double worstDb = 0;
    double worstImpedance = 0;
    for (float design : {0.1001f, 100.0f, 14999.0f}) {
        const Network network = Designed(design);
        for (double mid : {Taper::kLogMidShare, Taper::kLinearMidShare, 0.9}) {
            for (double other : {0.0, 50.0, 100.0}) {
                for (double source : {0.0, 600.0}) {
                    for (const Load& load :
                         {Load{std::nullopt, 0}, Load{10e3, 1e-9}, Load{47.0, 0}}) {
                        Conditions c;
                        c.trebleTaper = c.bassTaper = Taper(mid);
                        c.treblePercent = p.treble ? position : other;
                        c.bassPercent = p.treble ? other : position;
                        c.sourceOhms = source;
                        c.loadOhms = load.ohms;
                        c.loadFarads = load.farads;
                        const Response response(network, c);
                        for (double f : kFrequencies) {
                            const std::complex<double> g = response.gain(f);
                            const double error =
                                std::abs(Db(g) - Db(Reference(network, c, f, Quantity::Gain)));
                            ASSERT_TRUE(std::isfinite(error)) << design << " " << f;
                            EXPECT_LE(std::abs(g), 1.0) << design << " mid " << mid << " " << f;
                            worstDb = std::max(worstDb, error);
                            for (const auto& [ours, what] :
                                 {std::pair{response.inputImpedance(f), Quantity::InputImpedance},
                                  std::pair{response.outputImpedance(f),
                                            Quantity::OutputImpedance}}) {
                                const std::complex<double> reference =
                                    Reference(network, c, f, what);
                                worstImpedance =
                                    std::max(worstImpedance,
                                             std::abs(ours - reference) / std::abs(reference));
                            }
                        }
                    }
                }
            }
        }
    }
    std::printf("%s %s at %.17g %%: worst %.3g dB, impedance %.3g relative\n",
                p.treble ? "treble" : "bass", p.top ? "top" : "foot", position, worstDb,
                worstImpedance);
    EXPECT_LT(worstDb, 1e-8);
    EXPECT_LT(worstImpedance, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Distances, KnobNearAnEnd, testing::ValuesIn(Positions()), Name);

} // namespace
} // namespace sorvane::analysis
