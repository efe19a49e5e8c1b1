// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "TargetSearch.h"

#include "sorvane/analysis/KnobLaw.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace sorvane::analysis::search {

namespace {

// Evaluations of one run of the search (about 2 microseconds each).
constexpr int kRunBudget = 5000;
// A miss this small is met exactly; nothing is gained by searching on.
constexpr double kExactDb = 1e-7;

// The elements the search may move, on a logarithmic scale within bounds
// wide enough for any design and narrow enough to stay buildable.
class Space {
public:
    explicit Space(const EditedNetwork& start) : base_(start.network) {
        for (Element e : kElements) {
            if (!IsPot(e) && !start.isSetByHand(e)) {
                free_.push_back(e);
            }
        }
    }
    std::size_t size() const { return free_.size(); }
    std::vector<double> pointOf(const Network& n) const {
        std::vector<double> x;
        for (Element e : free_) {
            x.push_back(std::log(ValueOf(n, e)));
        }
        return x;
    }
    Network networkAt(std::vector<double>& x) const {
        Network n = base_;
        for (std::size_t i = 0; i < free_.size(); ++i) {
            const Element e = free_[i];
            const auto [low, high] = Bounds(e, base_);
            x[i] = std::clamp(x[i], std::log(low), std::log(high));
            ValueOf(n, e) = std::exp(x[i]);
        }
        return n;
    }
    const std::vector<Element>& free() const { return free_; }

private:
    Network base_;
    std::vector<Element> free_;
};

// Standard normal deviates from the engine's own output (which the standard
// fixes bit for bit), by Marsaglia's polar method. std::normal_distribution
// is each library's own: libstdc++ and the libc++ of the WebAssembly build
// draw different deviates from the same engine, so the two builds' searches
// parted at their first step.
class Normal {
public:
    double operator()(std::mt19937_64& random) {
        if (haveSpare_) {
            haveSpare_ = false;
            return spare_;
        }
        for (;;) {
            const double u = 2 * Uniform(random) - 1;
            const double v = 2 * Uniform(random) - 1;
            const double s = u * u + v * v;
            if (s > 0 && s < 1) {
                const double scale = std::sqrt(-2 * std::log(s) / s);
                spare_ = v * scale;
                haveSpare_ = true;
                return u * scale;
            }
        }
    }

private:
    // The top 53 bits as a double in [0, 1).
    static double Uniform(std::mt19937_64& random) {
        return static_cast<double>(random() >> 11) * 0x1p-53;
    }
    double spare_ = 0;
    bool haveSpare_ = false;
};

struct Found {
    Eigen::VectorXd x;
    double cost = INFINITY;
    int evaluations = 0;
};

// CMA-ES (the covariance matrix adaptation evolution strategy, in Hansen's
// standard form) on the log values. It needs no gradient, which the largest
// of four misses has not where two of them cross, and it learns the shape of
// the narrow valley the flatness limit leaves: a (1+1) strategy with an
// isotropic step tried first stopped 0.3 to 7.5 dB above it on the sets of the tests.
class Cma {
public:
    Cma(const Shelves& shelves, const Space& space) : shelves_(shelves), space_(space) {}

    Found run(const Eigen::VectorXd& start, double sigma, int budget, std::mt19937_64& random) {
        const Eigen::Index n = start.size();
        const auto nd = static_cast<double>(n);
        const int lambda = 4 + static_cast<int>(3 * std::log(nd));
        const int mu = lambda / 2;
        Eigen::VectorXd w(mu);
        for (int i = 0; i < mu; ++i) {
            w(i) = std::log(mu + 0.5) - std::log(i + 1.0);
        }
        w /= w.sum();
        const double mueff = 1 / w.squaredNorm();
        const double cc = (4 + mueff / nd) / (nd + 4 + 2 * mueff / nd);
        const double cs = (mueff + 2) / (nd + mueff + 5);
        const double c1 = 2 / ((nd + 1.3) * (nd + 1.3) + mueff);
        const double cmu =
            std::min(1 - c1, 2 * (mueff - 2 + 1 / mueff) / ((nd + 2) * (nd + 2) + mueff));
        const double damps = 1 + 2 * std::max(0.0, std::sqrt((mueff - 1) / (nd + 1)) - 1) + cs;
        const double chiN = std::sqrt(nd) * (1 - 1 / (4 * nd) + 1 / (21 * nd * nd));

        Eigen::VectorXd mean = start;
        Eigen::VectorXd pc = Eigen::VectorXd::Zero(n);
        Eigen::VectorXd ps = Eigen::VectorXd::Zero(n);
        Eigen::MatrixXd c = Eigen::MatrixXd::Identity(n, n);
        Found best{start, cost(start), 1};
        double lastBest = best.cost;
        int stalled = 0;
        Normal normal;
        std::vector<std::pair<double, Eigen::VectorXd>> offspring(static_cast<std::size_t>(lambda));
        for (int generation = 0; best.evaluations < budget; ++generation) {
            const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(c);
            const Eigen::MatrixXd& b = eigen.eigenvectors();
            const Eigen::VectorXd d = eigen.eigenvalues().cwiseMax(1e-20).cwiseSqrt();
            // The steps are drawn through the covariance's symmetric square
            // root B D B', not through B D: where two eigenvalues lie close
            // (at the start, where it is the identity, and often after) the
            // eigenvectors turn by any angle with the last bit of the
            // matrix, but the root does not. The native and WebAssembly
            // builds, whose covariances differed in the last bit after the
            // first generation, drew wholly different populations through
            // B D from the second on and reached different designs.
            const Eigen::MatrixXd root = b * d.asDiagonal() * b.transpose();
            for (auto& [f, y] : offspring) {
                Eigen::VectorXd z(n);
                for (Eigen::Index k = 0; k < n; ++k) {
                    z(k) = normal(random);
                }
                y = root * z;
                const Eigen::VectorXd x = mean + sigma * y;
                f = cost(x);
                if (f < best.cost) {
                    best = {x, f};
                }
            }
            best.evaluations += lambda;
            // Stable: equal costs (a population on a bound) keep the order
            // they were drawn in, whichever library sorts them.
            std::stable_sort(offspring.begin(), offspring.end(),
                             [](const auto& p, const auto& q) { return p.first < q.first; });
            Eigen::VectorXd yw = Eigen::VectorXd::Zero(n);
            for (int i = 0; i < mu; ++i) {
                yw += w(i) * offspring[static_cast<std::size_t>(i)].second;
            }
            mean += sigma * yw;
            const Eigen::MatrixXd inverseRoot = b * d.cwiseInverse().asDiagonal() * b.transpose();
            ps = (1 - cs) * ps + std::sqrt(cs * (2 - cs) * mueff) * inverseRoot * yw;
            const double psNorm = ps.norm();
            const bool hsig =
                psNorm / std::sqrt(1 - std::pow(1 - cs, 2.0 * (generation + 1))) / chiN <
                1.4 + 2 / (nd + 1);
            pc = (1 - cc) * pc + (hsig ? std::sqrt(cc * (2 - cc) * mueff) : 0.0) * yw;
            Eigen::MatrixXd rankMu = Eigen::MatrixXd::Zero(n, n);
            for (int i = 0; i < mu; ++i) {
                const Eigen::VectorXd& y = offspring[static_cast<std::size_t>(i)].second;
                rankMu += w(i) * y * y.transpose();
            }
            c = (1 - c1 - cmu) * c + c1 * (pc * pc.transpose() + (hsig ? 0.0 : cc * (2 - cc)) * c) +
                cmu * rankMu;
            sigma *= std::exp(cs / damps * (psNorm / chiN - 1));
            // Stopped when the steps are too small to matter, or when the
            // best has not moved for a while: a restart then does more good.
            stalled = best.cost < lastBest - kProgressDb ? 0 : stalled + 1;
            lastBest = std::min(lastBest, best.cost);
            if (!std::isfinite(sigma) || sigma * d.maxCoeff() < kSmallestStep ||
                stalled > kStalledGenerations || best.cost < kExactDb) {
                break;
            }
        }
        return best;
    }

private:
    static constexpr double kSmallestStep = 1e-6;
    static constexpr double kProgressDb = 1e-6;
    static constexpr int kStalledGenerations = 30;

    // A candidate whose figures are not finite (a gain of 0 where a branch
    // vanishes) is the worst of all, not a NaN that would upset the ranking.
    // A candidate beyond the bounds is measured at the bound and costs more
    // the further out it lies: clamped alone, a whole population piles up on
    // the bound with equal costs and the search loses its sense of direction.
    double cost(const Eigen::VectorXd& x) const {
        std::vector<double> v(x.data(), x.data() + x.size());
        const double f = shelves_.cost(space_.networkAt(v));
        const double outside =
            (x - Eigen::Map<const Eigen::VectorXd>(v.data(), x.size())).squaredNorm();
        return std::isfinite(f) ? f + outside : kWorstCost;
    }
    static constexpr double kWorstCost = 1e300;

    const Shelves& shelves_;
    const Space& space_;
};

// The calculated values with the bass capacitors moved by the ratio of the
// bass frequency to the design's 100 Hz and the treble ones by that of
// 10 kHz: a start near the asked turnovers.
std::vector<double> ShiftedStart(const Space& space, const Network& start, const Targets& t) {
    std::vector<double> x = space.pointOf(start);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const Element e = space.free()[i];
        if (e == Element::C3 || e == Element::C4) {
            x[i] += std::log(kBassEvennessHz / t.bass.hz);
        } else if (e == Element::C1 || e == Element::C2) {
            x[i] += std::log(kTrebleEvennessHz / t.treble.hz);
        }
    }
    return x;
}

Network Search(const Shelves& shelves, const Space& space, const Network& start,
               const Targets& targets) {
    if (space.size() == 0) {
        return start;
    }
    const auto vector = [](const std::vector<double>& v) {
        return Eigen::VectorXd(
            Eigen::Map<const Eigen::VectorXd>(v.data(), static_cast<Eigen::Index>(v.size())));
    };
    // A fixed seed: the same request gives the same design every time.
    std::mt19937_64 random(0x5eed);
    Cma cma(shelves, space);
    Found best;
    const auto keep = [&best](const Found& found) {
        if (found.cost < best.cost) {
            best = {found.x, found.cost, 0};
        }
    };
    const std::vector<double> calculated = space.pointOf(start);
    const std::vector<double> shifted = ShiftedStart(space, start, targets);
    keep(cma.run(vector(calculated), 0.5, kRunBudget, random));
    keep(cma.run(vector(shifted), 0.5, kRunBudget, random));
    // Polished with a fresh, small step: a run's shape may have narrowed
    // along a crease before reaching its end.
    if (best.cost > kExactDb) {
        best = cma.run(best.x, 0.05, kRunBudget, random);
    }
    // A run may settle in a valley far above the best (7 dB where 0 dB
    // was reachable, on the linear pots of the tests): while the targets
    // are not met, runs from the shifted start with fresh draws, each
    // polished.
    constexpr int kExtraRuns = 4;
    for (int run = 0; run < kExtraRuns && best.cost > kTargetsMetDb; ++run) {
        const Found found = cma.run(vector(shifted), 0.5, kRunBudget, random);
        keep(cma.run(found.x, 0.05, kRunBudget, random));
    }
    std::vector<double> x(best.x.data(), best.x.data() + best.x.size());
    return space.networkAt(x);
}

} // namespace

EditedNetwork Continuous(const Shelves& shelves, const EditedNetwork& start,
                         const Targets& targets) {
    const Space space(start);
    EditedNetwork found{Search(shelves, space, start.network, targets), start.origins};
    for (Element e : space.free()) {
        found.origins[static_cast<std::size_t>(e)] = ValueOrigin::Designed;
    }
    return found;
}

} // namespace sorvane::analysis::search
