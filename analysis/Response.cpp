// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Response.h"

#include "sorvane/analysis/Decibels.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>

namespace sorvane::analysis {

std::vector<double> SweepFrequencies(int pointsPerDecade) {
    if (pointsPerDecade < 1) {
        throw std::invalid_argument("a sweep needs at least one point per decade");
    }
    const int count = 3 * pointsPerDecade + 1;
    std::vector<double> frequencies;
    frequencies.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        frequencies.push_back(kBandLowHz *
                              std::pow(10.0, static_cast<double>(k) / pointsPerDecade));
    }
    // pow(10, 3) is exact, but say so rather than rely on it.
    frequencies.back() = kBandHighHz;
    return frequencies;
}

namespace {

using Complex = std::complex<double>;

// The nodes of the circuit. The treble wiper W1 is wired to the output.
enum Node : int {
    Ground,
    Source,
    Input,
    TrebleTop,
    TrebleWiper,
    TrebleFoot,
    BassTop,
    BassWiper,
    BassFoot,
    Output,
    kNodeCount
};

// A pot section is not stamped as the conductance 1 / (share * track): a
// section of pico-ohms, just off an end of the track, would swamp the other
// entries of its rows and leave the sum of them with none of their digits
// (6.8 dB wrong at 1e-14 % in a 100 kOhm design). Its current is an unknown
// instead, measured as the volts J = I * track, with the branch equation
//     (V_a - V_b) / track - share * J / track = 0
// beside the node equations. Every entry is then of the order of 1 / track,
// whatever the share; at share 0 the equation is an exact short.
enum class Kind { Resistor, Capacitor, PotSection };

struct Element {
    Node a = Ground;
    Node b = Ground;
    Kind kind = Kind::Resistor;
    double value = 0; // ohms, farads, or a pot section's share of its track
    double track = 0; // a pot section's whole-track ohms
};

// The network has twelve elements (four for the two pots), the wiper link,
// at most a source resistance and two load elements: fifteen.
constexpr std::size_t kMaxElements = 15;
// Ground and the source are known; the other eight nodes and the currents of
// the shorter section of each pot may be unknown.
constexpr int kMaxUnknowns = kNodeCount - 2 + 2;
using Matrix =
    Eigen::Matrix<Complex, Eigen::Dynamic, Eigen::Dynamic, 0, kMaxUnknowns, kMaxUnknowns>;
using Vector = Eigen::Matrix<Complex, Eigen::Dynamic, 1, 0, kMaxUnknowns, 1>;

// Which problem a circuit is built for.
enum class Problem { Gain, InputImpedance, OutputImpedance };

// Where a node's voltage lives: one of the unknowns, or a known voltage.
constexpr int kGround = -1;
constexpr int kSource = -2; // 1 V
constexpr int kUnused = -3;

bool IsShort(const Element& e) {
    return e.kind != Kind::Capacitor && e.value == 0.0;
}

// The elements' nodes joined through exact shorts (a 0-ohm resistor, a pot
// section at the end of its track, a source without resistance) into one.
class JoinedNodes {
public:
    explicit JoinedNodes(std::span<const Element> elements) {
        for (int n = 0; n < kNodeCount; ++n) {
            root_[static_cast<std::size_t>(n)] = n;
        }
        for (const Element& e : elements) {
            if (IsShort(e)) {
                root_[static_cast<std::size_t>(find(e.a))] = find(e.b);
            }
        }
    }
    int find(int n) const {
        while (root_[static_cast<std::size_t>(n)] != n) {
            n = root_[static_cast<std::size_t>(n)];
        }
        return n;
    }

private:
    std::array<int, kNodeCount> root_{};
};

// The unknowns of one problem: one voltage for each group of joined nodes an
// element touches, other than ground and the driven source, in node order,
// then the current of each pot section that is not a short.
struct Unknowns {
    std::array<int, kNodeCount> slot{}; // of each node: an unknown, kGround or kSource
    std::array<int, kMaxElements> current{};
    int count = 0;

    Unknowns(std::span<const Element> elements, bool drivenBySource) {
        const JoinedNodes joined(elements);
        const int groundRoot = joined.find(Ground);
        const int sourceRoot = drivenBySource ? joined.find(Source) : kUnused;
        if (groundRoot == sourceRoot) {
            throw std::domain_error("the network shorts the source");
        }
        // A node no element touches (the source in the impedance problems)
        // would leave an empty row.
        std::array<bool, kNodeCount> touched{};
        for (const Element& e : elements) {
            touched[static_cast<std::size_t>(e.a)] = touched[static_cast<std::size_t>(e.b)] = true;
        }
        std::array<int, kNodeCount> ofRoot{};
        ofRoot.fill(kUnused);
        slot.fill(kUnused);
        for (int n = 0; n < kNodeCount; ++n) {
            const int r = joined.find(n);
            int& s = ofRoot[static_cast<std::size_t>(r)];
            if (s == kUnused && touched[static_cast<std::size_t>(n)]) {
                s = r == groundRoot ? kGround : r == sourceRoot ? kSource : count++;
            }
            slot[static_cast<std::size_t>(n)] = s;
        }
        current.fill(kUnused);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Element& e = elements[i];
            if (e.kind == Kind::PotSection && !IsShort(e) && of(e.a) != of(e.b)) {
                current[i] = count++;
            }
        }
        if (count > kMaxUnknowns) {
            throw std::logic_error("a circuit of the network has more unknowns than it can hold");
        }
    }
    int of(Node n) const { return slot[static_cast<std::size_t>(n)]; }
};

// Adds `value` at (row, column) of the equations, or moves it, times the
// 1 V of the source, to the right-hand side when the column is the source's.
void Stamp(Matrix& y, Vector& rhs, int row, int column, Complex value) {
    if (row < 0) {
        return; // a known voltage needs no equation
    }
    if (column >= 0) {
        y(row, column) += value;
    } else if (column == kSource) {
        rhs(row) -= value;
    }
}

void StampAdmittance(Matrix& y, Vector& rhs, int a, int b, Complex admittance) {
    Stamp(y, rhs, a, a, admittance);
    Stamp(y, rhs, a, b, -admittance);
    Stamp(y, rhs, b, b, admittance);
    Stamp(y, rhs, b, a, -admittance);
}

void StampSection(Matrix& y, Vector& rhs, int a, int b, int j, const Element& e) {
    const double g = 1.0 / e.track;
    // The current leaves a and enters b ...
    Stamp(y, rhs, a, j, g);
    Stamp(y, rhs, b, j, -g);
    // ... and the voltage across the section is share * J.
    Stamp(y, rhs, j, a, g);
    Stamp(y, rhs, j, b, -g);
    Stamp(y, rhs, j, j, -e.value * g);
}

// A circuit of at most kMaxElements elements, with an ideal 1 V source at
// Source or a 1 A current into the probed node.
class Circuit {
public:
    void add(Node a, Node b, Kind kind, double value, double track = 0) {
        if (count_ == elements_.size()) {
            throw std::logic_error("a circuit of the network has more elements than it can hold");
        }
        elements_[count_++] = {a, b, kind, value, track};
    }

    // The voltage at the probe node; with a current injected, that is the
    // impedance seen there.
    Complex solve(double frequencyHz, Node probe, Problem problem) const {
        const std::span<const Element> elements(elements_.data(), count_);
        const Unknowns unknowns(elements, problem == Problem::Gain);
        const int p = unknowns.of(probe);
        if (p == kGround) {
            return 0.0; // the port is shorted
        }
        if (p == kSource) {
            return 1.0;
        }
        Matrix y = Matrix::Zero(unknowns.count, unknowns.count);
        Vector rhs = Vector::Zero(unknowns.count);
        const double omega = AngularFrequency(frequencyHz);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Element& e = elements[i];
            const int a = unknowns.of(e.a);
            const int b = unknowns.of(e.b);
            if (a == b) {
                continue; // shorted out, or between the same known voltage
            }
            switch (e.kind) {
            case Kind::Resistor:
                StampAdmittance(y, rhs, a, b, Complex(1.0 / e.value, 0.0));
                break;
            case Kind::Capacitor:
                StampAdmittance(y, rhs, a, b, Complex(0.0, omega * e.value));
                break;
            case Kind::PotSection:
                StampSection(y, rhs, a, b, unknowns.current[i], e);
                break;
            }
        }
        if (problem != Problem::Gain) {
            rhs(p) += 1.0;
        }
        const Vector v = Eigen::PartialPivLU<Matrix>(y).solve(rhs);
        return v(p);
    }

private:
    std::array<Element, kMaxElements> elements_{};
    std::size_t count_ = 0;
};

struct Shares {
    double below;
    double above;
};

// The pot between top and foot with its wiper: two sections. A section of a
// quarter of the track or more is a conductance of at most four times the
// track's, as well conditioned as the centre setting, and is stamped as one;
// only a shorter section carries its current as an unknown. So at most one
// section of each pot adds an unknown, and none at ordinary settings: the
// centre sweep solves eight unknowns, as it would without the branches.
constexpr double kBranchBelowShare = 0.25;

void AddSection(Circuit& circuit, Node a, Node b, double track, double share) {
    if (share < kBranchBelowShare) {
        circuit.add(a, b, Kind::PotSection, share, track);
    } else {
        circuit.add(a, b, Kind::Resistor, share * track);
    }
}

void AddPot(Circuit& circuit, Node top, Node wiper, Node foot, double track, Shares shares) {
    AddSection(circuit, top, wiper, track, shares.above);
    AddSection(circuit, wiper, foot, track, shares.below);
}

Circuit Build(const Network& n, const Conditions& c, Shares treble, Shares bass, Problem problem) {
    Circuit circuit;
    circuit.add(Input, TrebleTop, Kind::Capacitor, n.C1);
    AddPot(circuit, TrebleTop, TrebleWiper, TrebleFoot, n.R1, treble);
    circuit.add(TrebleFoot, Ground, Kind::Capacitor, n.C2);
    circuit.add(TrebleWiper, Output, Kind::Resistor, 0.0);
    circuit.add(Input, BassTop, Kind::Resistor, n.R2);
    AddPot(circuit, BassTop, BassWiper, BassFoot, n.R3, bass);
    circuit.add(BassFoot, Ground, Kind::Resistor, n.R4);
    circuit.add(BassTop, BassWiper, Kind::Capacitor, n.C3);
    circuit.add(BassWiper, BassFoot, Kind::Capacitor, n.C4);
    circuit.add(BassWiper, Output, Kind::Resistor, n.R5);
    switch (problem) {
    case Problem::Gain:
        circuit.add(Source, Input, Kind::Resistor, c.sourceOhms);
        break;
    case Problem::InputImpedance:
        break; // the source is taken away
    case Problem::OutputImpedance:
        circuit.add(Ground, Input, Kind::Resistor, c.sourceOhms); // the source shorted
        break;
    }
    if (problem != Problem::OutputImpedance) {
        if (c.loadOhms) {
            circuit.add(Output, Ground, Kind::Resistor, *c.loadOhms);
        }
        circuit.add(Output, Ground, Kind::Capacitor, c.loadFarads);
    }
    return circuit;
}

} // namespace

void RequireFrequency(double frequencyHz) {
    if (!(frequencyHz > 0.0) || !std::isfinite(frequencyHz)) {
        throw std::invalid_argument("a frequency must be positive and finite");
    }
}

double AngularFrequency(double frequencyHz) {
    RequireFrequency(frequencyHz);
    return 2.0 * std::numbers::pi * frequencyHz;
}

double LoadSiemens(const Conditions& conditions) {
    return conditions.loadOhms ? 1.0 / *conditions.loadOhms : 0.0;
}

std::complex<double> LoadAdmittance(const Conditions& conditions, double frequencyHz) {
    return {LoadSiemens(conditions), AngularFrequency(frequencyHz) * conditions.loadFarads};
}

// The track shares are worked out once, not again at every point of a sweep.
Response::Response(const Network& network, const Conditions& conditions)
    : network_(network), conditions_(conditions) {
    Validate(network, conditions);
    const auto section = [&](double share, double track) {
        return SectionShare(share, conditions.potEndOhms, track);
    };
    const Taper& treble = conditions.trebleTaper;
    const Taper& bass = conditions.bassTaper;
    trebleBelow_ = section(treble.trackShare(conditions.treblePercent), network.R1);
    trebleAbove_ = section(treble.trackShareAbove(conditions.treblePercent), network.R1);
    bassBelow_ = section(bass.trackShare(conditions.bassPercent), network.R3);
    bassAbove_ = section(bass.trackShareAbove(conditions.bassPercent), network.R3);
}

std::complex<double> Response::gain(double frequencyHz) const {
    RequireFrequency(frequencyHz);
    return Build(network_, conditions_, {trebleBelow_, trebleAbove_}, {bassBelow_, bassAbove_},
                 Problem::Gain)
        .solve(frequencyHz, Output, Problem::Gain);
}

ResponsePoint Response::at(double frequencyHz) const {
    const Complex g = gain(frequencyHz);
    return {frequencyHz, DecibelsOf(g), std::arg(g) * 180.0 / std::numbers::pi};
}

std::vector<ResponsePoint> Response::sweep(int pointsPerDecade) const {
    std::vector<ResponsePoint> points;
    const std::vector<double> frequencies = SweepFrequencies(pointsPerDecade);
    points.reserve(frequencies.size());
    for (double f : frequencies) {
        points.push_back(at(f));
    }
    return points;
}

std::complex<double> Response::inputImpedance(double frequencyHz) const {
    RequireFrequency(frequencyHz);
    return Build(network_, conditions_, {trebleBelow_, trebleAbove_}, {bassBelow_, bassAbove_},
                 Problem::InputImpedance)
        .solve(frequencyHz, Input, Problem::InputImpedance);
}

std::complex<double> Response::outputImpedance(double frequencyHz) const {
    RequireFrequency(frequencyHz);
    return Build(network_, conditions_, {trebleBelow_, trebleAbove_}, {bassBelow_, bassAbove_},
                 Problem::OutputImpedance)
        .solve(frequencyHz, Output, Problem::OutputImpedance);
}

} // namespace sorvane::analysis
