// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// The tone-control network solved from scratch, without the analysis
// library: its elements stamped into a complex nodal matrix, a 0-ohm pot
// section as a 0 V source (modified nodal analysis), and Gaussian
// elimination with partial pivoting. The tests compare the program against
// it, and use it to measure designs.

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace sorvane::testcases {

struct NodalValues {
    double R1, R2, R3, R4, R5, C1, C2, C3, C4; // ohms, farads
};

struct NodalSetting {
    double trebleShare = 0.5; // the lower section of R1, as a share of its track
    double bassShare = 0.5;
    double sourceOhms = 0;
    std::optional<double> loadOhms;
    double loadFarads = 0;
};

// The share of the track below the wiper of a pot whose share at centre is
// mid: (b^(p/100) - 1) / (b - 1), b = (1/mid - 1)^2; p/100 when linear.
inline double TaperShare(double percent, double mid) {
    if (mid == 0.5) {
        return percent / 100;
    }
    const double b = (1 / mid - 1) * (1 / mid - 1);
    return (std::pow(b, percent / 100) - 1) / (b - 1);
}

// Output voltage over the source's voltage at f.
inline std::complex<double> NodalGain(const NodalValues& v, const NodalSetting& s, double hz) {
    using C = std::complex<double>;
    // Nodes: 0 ground, 1 source, 2 in, 3 treble top, 4 treble foot,
    // 5 out (the treble wiper), 6 bass top, 7 bass wiper, 8 bass foot.
    using Node = std::size_t;
    constexpr Node kNodes = 9;
    const double w = 2 * std::numbers::pi * hz;
    std::vector<std::pair<std::pair<Node, Node>, C>> admittances;
    std::vector<std::pair<Node, Node>> sources = {{1, 0}}; // the 1 V source, then the shorts
    const auto resistor = [&](Node a, Node b, double ohms) {
        if (ohms == 0) {
            sources.push_back({a, b}); // a 0 V source
        } else {
            admittances.push_back({{a, b}, C(1 / ohms, 0)});
        }
    };
    const auto capacitor = [&](Node a, Node b, double farads) {
        admittances.push_back({{a, b}, C(0, w * farads)});
    };
    resistor(1, 2, s.sourceOhms);
    capacitor(2, 3, v.C1);
    resistor(3, 5, (1 - s.trebleShare) * v.R1);
    resistor(5, 4, s.trebleShare * v.R1);
    capacitor(4, 0, v.C2);
    resistor(2, 6, v.R2);
    resistor(6, 7, (1 - s.bassShare) * v.R3);
    resistor(7, 8, s.bassShare * v.R3);
    capacitor(6, 7, v.C3);
    capacitor(7, 8, v.C4);
    resistor(8, 0, v.R4);
    resistor(7, 5, v.R5);
    if (s.loadOhms) {
        resistor(5, 0, *s.loadOhms);
    }
    capacitor(5, 0, s.loadFarads);
    // Unknowns: nodes 1 .. 8, then one current per source; the last
    // column is the right-hand side.
    const std::size_t n = kNodes - 1 + sources.size();
    std::vector<std::vector<C>> m(n, std::vector<C>(n + 1, C(0)));
    for (const auto& [nodes, y] : admittances) {
        const auto [a, b] = nodes;
        for (const auto& [row, column, sign] : {std::tuple{a, a, 1.0}, std::tuple{b, b, 1.0},
                                                std::tuple{a, b, -1.0}, std::tuple{b, a, -1.0}}) {
            if (row > 0 && column > 0) {
                m[row - 1][column - 1] += sign * y;
            }
        }
    }
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const std::size_t j = kNodes - 1 + k;
        const auto [a, b] = sources[k];
        for (const auto& [node, sign] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
            if (node > 0) {
                m[node - 1][j] += sign;
                m[j][node - 1] += sign;
            }
        }
        m[j][n] = k == 0 ? 1.0 : 0.0;
    }
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r) {
            if (std::abs(m[r][col]) > std::abs(m[pivot][col])) {
                pivot = r;
            }
        }
        std::swap(m[col], m[pivot]);
        for (std::size_t r = col + 1; r < n; ++r) {
            const C f = m[r][col] / m[col][col];
            for (std::size_t c = col; c <= n; ++c) {
                m[r][c] -= f * m[col][c];
            }
        }
    }
    std::vector<C> x(n);
    for (std::size_t r = n; r-- > 0;) {
        C sum = m[r][n];
        for (std::size_t c = r + 1; c < n; ++c) {
            sum -= m[r][c] * x[c];
        }
        x[r] = sum / m[r][r];
    }
    return x[5 - 1];
}

inline double NodalDb(const NodalValues& v, const NodalSetting& s, double hz) {
    return 20 * std::log10(std::abs(NodalGain(v, s, hz)));
}

} // namespace sorvane::testcases
