// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Response.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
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

enum class Kind { Resistor, Capacitor };

struct Element {
    Node a;
    Node b;
    Kind kind;
    double value; // ohms or farads
};

// At most: the ten nodes, less ground and the source, are unknown.
constexpr int kMaxUnknowns = kNodeCount - 2;
using Matrix =
    Eigen::Matrix<Complex, Eigen::Dynamic, Eigen::Dynamic, 0, kMaxUnknowns, kMaxUnknowns>;
using Vector = Eigen::Matrix<Complex, Eigen::Dynamic, 1, 0, kMaxUnknowns, 1>;

// Which problem a circuit is built for.
enum class Problem { Gain, InputImpedance, OutputImpedance };

// A circuit of at most 16 elements, with an ideal 1 V source at Source or a
// 1 A current into one node. A resistor of exactly 0 ohm (a pot section at
// the end of its track, a source without resistance) joins its two nodes
// into one, so the ends of the track need no small stand-in resistance and
// the equations hold no infinite conductance.
class Circuit {
public:
    void add(Node a, Node b, Kind kind, double value) { elements_[count_++] = {a, b, kind, value}; }

    // The voltage at the probe node; with a current injected, that is the
    // impedance seen there.
    Complex solve(double frequencyHz, Node probe, bool drivenBySource, Node injected) {
        int root[kNodeCount] = {};
        for (int n = 0; n < kNodeCount; ++n) {
            root[n] = n;
        }
        auto find = [&root](int n) {
            while (root[n] != n) {
                n = root[n];
            }
            return n;
        };
        for (int i = 0; i < count_; ++i) {
            const Element& e = elements_[i];
            if (e.kind == Kind::Resistor && e.value == 0.0) {
                root[find(e.a)] = find(e.b);
            }
        }
        const int groundRoot = find(Ground);
        const int sourceRoot = drivenBySource ? find(Source) : -1;
        if (groundRoot == sourceRoot) {
            throw std::domain_error("the network shorts the source");
        }
        // Each joined node gets one unknown; ground and the source are known.
        constexpr int kGround = -1;
        constexpr int kSource = -2;
        constexpr int kUnused = -3;
        int index[kNodeCount];
        std::fill(std::begin(index), std::end(index), kUnused);
        int unknowns = 0;
        int nodeIndex[kNodeCount] = {};
        for (int n = 0; n < kNodeCount; ++n) {
            const int r = find(n);
            int& slot = index[r];
            if (slot == kUnused) {
                slot = r == groundRoot ? kGround : r == sourceRoot ? kSource : unknowns++;
            }
            nodeIndex[n] = slot;
        }
        // Nodes no element touches (the source in the impedance problems)
        // would leave an empty row; only touched nodes count.
        bool touched[kNodeCount] = {};
        for (int i = 0; i < count_; ++i) {
            const Element& e = elements_[i];
            touched[e.a] = true;
            touched[e.b] = true;
        }
        // Renumber the unknowns that are touched, keeping their order.
        int compact[kNodeCount];
        std::fill(std::begin(compact), std::end(compact), -1);
        bool used[kNodeCount] = {};
        for (int n = 0; n < kNodeCount; ++n) {
            const int k = nodeIndex[n];
            if (k >= 0 && touched[n]) {
                used[k] = true;
            }
        }
        int size = 0;
        for (int k = 0; k < unknowns; ++k) {
            if (used[k]) {
                compact[k] = size++;
            }
        }
        auto slotOf = [&](Node n) {
            const int k = nodeIndex[n];
            return k >= 0 ? compact[k] : k;
        };

        const double omega = 2.0 * std::numbers::pi * frequencyHz;
        Matrix y = Matrix::Zero(size, size);
        Vector rhs = Vector::Zero(size);
        for (int i = 0; i < count_; ++i) {
            const Element& e = elements_[i];
            const int a = slotOf(e.a);
            const int b = slotOf(e.b);
            if (a == b || (a < 0 && b < 0)) {
                continue; // shorted out, or between known voltages
            }
            const Complex admittance = e.kind == Kind::Resistor ? Complex(1.0 / e.value, 0.0)
                                                                : Complex(0.0, omega * e.value);
            if (a >= 0) {
                y(a, a) += admittance;
            }
            if (b >= 0) {
                y(b, b) += admittance;
            }
            if (a >= 0 && b >= 0) {
                y(a, b) -= admittance;
                y(b, a) -= admittance;
            } else if (a >= 0 && b == kSource) {
                rhs(a) += admittance; // times the 1 V of the source
            } else if (b >= 0 && a == kSource) {
                rhs(b) += admittance;
            }
        }
        if (!drivenBySource) {
            const int k = slotOf(injected);
            if (k == kGround) {
                return 0.0; // the port is shorted
            }
            rhs(k) += 1.0;
        }
        const int p = slotOf(probe);
        if (p == kGround) {
            return 0.0;
        }
        if (p == kSource) {
            return 1.0;
        }
        const Vector v = Eigen::PartialPivLU<Matrix>(y).solve(rhs);
        return v(p);
    }

private:
    Element elements_[16] = {};
    int count_ = 0;
};

void RequireNonNegative(double value, const char* message) {
    if (!(value >= 0.0) || !std::isfinite(value)) {
        throw std::invalid_argument(message);
    }
}

// `treble` and `bass` are the pots' track shares below their wipers.
Circuit Build(const Network& n, const Conditions& c, double treble, double bass, Problem problem) {
    Circuit circuit;
    // At the ends of the track, (1 - t) R and t R are exactly 0.
    circuit.add(Input, TrebleTop, Kind::Capacitor, n.C1);
    circuit.add(TrebleTop, TrebleWiper, Kind::Resistor, (1.0 - treble) * n.R1);
    circuit.add(TrebleWiper, TrebleFoot, Kind::Resistor, treble * n.R1);
    circuit.add(TrebleFoot, Ground, Kind::Capacitor, n.C2);
    circuit.add(TrebleWiper, Output, Kind::Resistor, 0.0);
    circuit.add(Input, BassTop, Kind::Resistor, n.R2);
    circuit.add(BassTop, BassWiper, Kind::Resistor, (1.0 - bass) * n.R3);
    circuit.add(BassWiper, BassFoot, Kind::Resistor, bass * n.R3);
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

void RequireFrequency(double frequencyHz) {
    if (!(frequencyHz > 0.0) || !std::isfinite(frequencyHz)) {
        throw std::invalid_argument("a frequency must be positive and finite");
    }
}

} // namespace

// The track shares are worked out once, not again at every point of a sweep;
// taking them here also turns knob positions outside 0 .. 100 % away before
// the first point.
Response::Response(const Network& network, const Conditions& conditions)
    : network_(network), conditions_(conditions),
      trebleShare_(conditions.taper.trackShare(conditions.treblePercent)),
      bassShare_(conditions.taper.trackShare(conditions.bassPercent)) {
    for (double r : {network.R1, network.R2, network.R3, network.R4, network.R5}) {
        RequireNonNegative(r, "a resistance of the network must be finite and not negative");
    }
    for (double c : {network.C1, network.C2, network.C3, network.C4}) {
        RequireNonNegative(c, "a capacitance of the network must be finite and not negative");
    }
    RequireNonNegative(conditions.sourceOhms,
                       "the source resistance must be finite and not negative");
    if (conditions.loadOhms &&
        !(*conditions.loadOhms > 0.0 && std::isfinite(*conditions.loadOhms))) {
        throw std::invalid_argument("the load resistance must be positive and finite");
    }
    RequireNonNegative(conditions.loadFarads,
                       "the load capacitance must be finite and not negative");
}

std::complex<double> Response::gain(double frequencyHz) const {
    RequireFrequency(frequencyHz);
    return Build(network_, conditions_, trebleShare_, bassShare_, Problem::Gain)
        .solve(frequencyHz, Output, true, Output);
}

ResponsePoint Response::at(double frequencyHz) const {
    const Complex g = gain(frequencyHz);
    return {frequencyHz, 20.0 * std::log10(std::abs(g)), std::arg(g) * 180.0 / std::numbers::pi};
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
    return Build(network_, conditions_, trebleShare_, bassShare_, Problem::InputImpedance)
        .solve(frequencyHz, Input, false, Input);
}

std::complex<double> Response::outputImpedance(double frequencyHz) const {
    RequireFrequency(frequencyHz);
    return Build(network_, conditions_, trebleShare_, bassShare_, Problem::OutputImpedance)
        .solve(frequencyHz, Output, false, Output);
}

} // namespace sorvane::analysis
