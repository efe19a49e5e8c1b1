// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/TargetDesign.h"

#include "NetworkAlgebra.h"

#include <Eigen/Dense>

#include "sorvane/analysis/KnobLaw.h"
#include "sorvane/analysis/Response.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane::analysis {

namespace {

// The search measures the centre curve at 20 points a decade; the reported
// spread (CentreSpreadDb, 100 a decade) of the same curve was never more
// than 0.004 dB above it on the target sets of the tests, so the search
// keeps this much below the limit.
constexpr int kSearchPointsPerDecade = 20;
constexpr double kFlatMarginDb = 0.01;
// A dB of spread over the limit costs as much as this many dB of miss: the
// limit is all but hard.
constexpr double kSpreadPenalty = 20;
// Evaluations of one run of the search (about 2 microseconds each).
constexpr int kRunBudget = 5000;
// A miss this small is met exactly; nothing is gained by searching on.
constexpr double kExactDb = 1e-7;

void Require(bool accepted, const std::string& what) {
    if (!accepted) {
        throw std::invalid_argument(what);
    }
}

// The four shelves and the centre curve of one network, from the closed
// form at the five knob settings. The pots are not searched, so each
// setting's sections are worked out once.
class Shelves {
public:
    Shelves(const Network& network, const Conditions& conditions, const Targets& targets)
        : targets_(targets) {
        const auto at = [&](double treble, double bass) {
            Conditions c = conditions;
            c.treblePercent = treble;
            c.bassPercent = bass;
            return algebra::ElementsOf(network, c);
        };
        centre_ = at(50, 50);
        bassUp_ = at(50, 100);
        bassDown_ = at(50, 0);
        trebleUp_ = at(100, 50);
        trebleDown_ = at(0, 50);
        for (double f : SweepFrequencies(kSearchPointsPerDecade)) {
            omegas_.push_back(2 * std::numbers::pi * f);
        }
    }

    // The shelves in dB and the centre's spread over the search's grid.
    TargetReach measure(const Network& n) const {
        algebra::Elements centre = algebra::WithParts(centre_, n);
        double low = INFINITY;
        double high = -INFINITY;
        for (double omega : omegas_) {
            const double db = Db(centre, omega);
            low = std::min(low, db);
            high = std::max(high, db);
        }
        TargetReach r;
        const double wb = 2 * std::numbers::pi * targets_.bass.hz;
        const double wt = 2 * std::numbers::pi * targets_.treble.hz;
        const double centreBass = Db(centre, wb);
        const double centreTreble = Db(centre, wt);
        r.bassBoostDb = Db(algebra::WithParts(bassUp_, n), wb) - centreBass;
        r.bassCutDb = Db(algebra::WithParts(bassDown_, n), wb) - centreBass;
        r.trebleBoostDb = Db(algebra::WithParts(trebleUp_, n), wt) - centreTreble;
        r.trebleCutDb = Db(algebra::WithParts(trebleDown_, n), wt) - centreTreble;
        r.centreSpreadDb = high - low;
        r.largestMissDb = LargestMiss(r, targets_);
        return r;
    }

    // What the search minimises.
    double cost(const Network& n) const {
        const TargetReach r = measure(n);
        const double over = r.centreSpreadDb - (targets_.flatWithinDb - kFlatMarginDb);
        return r.largestMissDb + kSpreadPenalty * std::max(0.0, over);
    }

    static double LargestMiss(const TargetReach& r, const Targets& t) {
        return std::max({std::abs(r.bassBoostDb - t.bass.db), std::abs(r.bassCutDb + t.bass.db),
                         std::abs(r.trebleBoostDb - t.treble.db),
                         std::abs(r.trebleCutDb + t.treble.db)});
    }

private:
    static double Db(const algebra::Elements& e, double omega) {
        return 10 * std::log10(algebra::GainNorm(algebra::BranchesAt(e, omega), e.sourceOhms));
    }

    Targets targets_;
    algebra::Elements centre_, bassUp_, bassDown_, trebleUp_, trebleDown_;
    std::vector<double> omegas_;
};

// Resistors from a thousandth of the shorter pot to a hundred times it;
// capacitors from 1 pF to 1 mF.
std::pair<double, double> Bounds(Element e, const Network& n) {
    const double pot = std::min(n.R1, n.R3);
    return IsCapacitor(e) ? std::pair{1e-12, 1e-3} : std::pair{pot * 1e-3, pot * 1e2};
}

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
        std::normal_distribution<double> normal;
        std::vector<std::pair<double, Eigen::VectorXd>> offspring(static_cast<std::size_t>(lambda));
        for (int generation = 0; best.evaluations < budget; ++generation) {
            const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(c);
            const Eigen::MatrixXd& b = eigen.eigenvectors();
            const Eigen::VectorXd d = eigen.eigenvalues().cwiseMax(1e-20).cwiseSqrt();
            for (auto& [f, y] : offspring) {
                Eigen::VectorXd z(n);
                for (Eigen::Index k = 0; k < n; ++k) {
                    z(k) = normal(random);
                }
                y = b * d.asDiagonal() * z;
                const Eigen::VectorXd x = mean + sigma * y;
                f = cost(x);
                if (f < best.cost) {
                    best = {x, f};
                }
            }
            best.evaluations += lambda;
            std::sort(offspring.begin(), offspring.end(),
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

Network Continuous(const Shelves& shelves, const Space& space, const Network& start,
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
    std::vector<double> x(best.x.data(), best.x.data() + best.x.size());
    return space.networkAt(x);
}

} // namespace

void ValidateTargets(const Targets& t) {
    for (const auto& [shelf, name] :
         {std::pair{t.bass, "the bass target"}, std::pair{t.treble, "the treble target"}}) {
        Require(shelf.db > 0 && shelf.db <= kMaxTargetDb,
                std::string(name) + " must be above 0 dB and at most 60 dB");
        Require(shelf.hz >= kMinTargetHz && shelf.hz <= kMaxTargetHz,
                std::string(name) + " must be at a frequency from 10 Hz to 40 kHz");
    }
    Require(t.bass.hz < t.treble.hz,
            "the bass target must be at a lower frequency than the treble");
    Require(t.flatWithinDb > 0 && t.flatWithinDb <= kMaxFlatWithinDb,
            "the flatness must be above 0 dB and at most 40 dB");
}

TargetReach ReachOf(const Network& network, const Conditions& conditions, const Targets& targets) {
    TargetReach r = Shelves(network, conditions, targets).measure(network);
    Conditions centred = conditions;
    r.centreSpreadDb = CentreSpreadDb(network, centred);
    return r;
}

namespace {

Series SeriesOf(Element e, const TargetDesignOptions& options) {
    return IsPot(e)         ? Series::Potentiometer
           : IsCapacitor(e) ? options.capacitorSeries
                            : options.resistorSeries;
}

// The standard value at or just below `wanted`.
double StandardBelow(double wanted, Series series) {
    const double nearest = NearestStandard(wanted, series);
    return nearest > wanted ? StepStandard(nearest, series, -1) : nearest;
}

// The parts in standard values around the continuous optimum. The pots go
// first, to the values sold, and the other parts follow them as the
// calculation makes them (resistors in proportion, capacitors inversely);
// then every part the search found takes the standard value below or above
// its own, two below or two above, all 4^n combinations, and single steps
// up or down from the best of them while one helps. Rounding each part alone ignores how their
// errors add: on the 12 dB sets of the tests it missed by up to 0.5 dB more.
StandardChoice StandardSet(const EditedNetwork& continuous, const Conditions& conditions,
                           const TargetDesignOptions& options) {
    StandardChoice choice;
    Network n = continuous.network;
    n.R1 = NearestStandard(n.R1, Series::Potentiometer);
    n.R3 = NearestStandard(n.R3, Series::Potentiometer);
    const double scale = n.R1 / continuous.network.R1;
    std::vector<Element> searched;
    for (Element e : kElements) {
        const Series series = SeriesOf(e, options);
        const double calculated = ValueOf(continuous.network, e);
        const double wanted = IsPot(e)         ? calculated
                              : IsCapacitor(e) ? calculated / scale
                                               : calculated * scale;
        choice.parts.push_back({std::string(ElementName(e)), IsCapacitor(e), IsPot(e), wanted,
                                NearestStandard(wanted, series), series});
        if (!IsPot(e)) {
            if (continuous.isSetByHand(e)) {
                ValueOf(n, e) = choice.parts.back().standard;
            } else {
                ValueOf(n, e) = StandardBelow(wanted, series);
                searched.push_back(e);
            }
        }
    }
    const Shelves shelves(n, conditions, options.targets);
    Network best = n;
    double bestCost = INFINITY;
    // Each searched part: two standard values below its own and two above,
    // even past the continuous search's bounds (a part the search left on a
    // bound may round best to the value beyond it).
    std::vector<std::vector<double>> candidates;
    for (Element e : searched) {
        std::vector<double> values;
        for (int step = -1; step <= 2; ++step) {
            values.push_back(StepStandard(ValueOf(n, e), SeriesOf(e, options), step));
        }
        candidates.push_back(values);
    }
    std::vector<std::size_t> digits(searched.size(), 0);
    for (bool more = true; more;) {
        Network trial = n;
        for (std::size_t i = 0; i < searched.size(); ++i) {
            ValueOf(trial, searched[i]) = candidates[i][digits[i]];
        }
        const double cost = shelves.cost(trial);
        if (cost < bestCost) {
            bestCost = cost;
            best = trial;
        }
        // The next combination, counting in mixed radix.
        more = false;
        for (std::size_t i = 0; i < searched.size() && !more; ++i) {
            more = ++digits[i] < candidates[i].size();
            if (!more) {
                digits[i] = 0;
            }
        }
    }
    for (bool improved = true; improved;) {
        improved = false;
        for (Element e : searched) {
            for (int step : {-1, 1}) {
                Network trial = best;
                double& v = ValueOf(trial, e);
                v = StepStandard(v, SeriesOf(e, options), step);
                // Within a decade of the bounds: the descent must not follow
                // a part that only helps as it vanishes.
                const auto [low, high] = Bounds(e, n);
                if (v < low / 10 || v > high * 10) {
                    continue;
                }
                const double cost = shelves.cost(trial);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = trial;
                    improved = true;
                }
            }
        }
    }
    for (StandardPart& part : choice.parts) {
        part.standard = ValueOf(best, *ElementFromName(part.designator));
    }
    choice.network = best;
    choice.worstChangeDb = WorstChangeDb(continuous.network, best, conditions);
    return choice;
}

} // namespace

TargetDesign DesignToTargets(const EditedNetwork& start, const Conditions& conditions,
                             const TargetDesignOptions& options) {
    ValidateTargets(options.targets);
    Validate(start.network, conditions);
    const Targets& targets = options.targets;
    TargetDesign design;
    design.targets = targets;
    design.start = start.network;
    design.startReach = ReachOf(start.network, conditions, targets);
    const Shelves shelves(start.network, conditions, targets);
    const Space space(start);
    design.continuous = {Continuous(shelves, space, start.network, targets), start.origins};
    for (Element e : space.free()) {
        design.continuous.origins[static_cast<std::size_t>(e)] = ValueOrigin::Designed;
    }
    design.continuousReach = ReachOf(design.continuous.network, conditions, targets);
    design.standard = StandardSet(design.continuous, conditions, options);
    design.standardReach = ReachOf(design.standard.network, conditions, targets);
    design.met = design.continuousReach.largestMissDb <= kTargetsMetDb &&
                 design.continuousReach.centreSpreadDb <= targets.flatWithinDb;
    return design;
}

} // namespace sorvane::analysis
