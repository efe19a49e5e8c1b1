// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/PlotModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sorvane::response {

std::vector<FrequencyTick> FrequencyTicks(double lowHz, double highHz) {
    std::vector<FrequencyTick> ticks;
    if (!(lowHz > 0) || !(highHz >= lowHz) || !std::isfinite(highHz)) {
        return ticks;
    }
    constexpr std::array<int, 3> kSteps = {1, 2, 5};
    // A tick counts as inside when within a part in a million of an end:
    // 20 * 10^3 computed is not always 20000 exactly.
    const double slack = 1e-6;
    for (int exponent = static_cast<int>(std::floor(std::log10(lowHz)));; ++exponent) {
        const double decade = std::pow(10.0, exponent);
        if (decade > highHz * (1 + slack)) {
            break;
        }
        for (const int step : kSteps) {
            const double frequency = step * decade;
            if (frequency < lowHz * (1 - slack) || frequency > highHz * (1 + slack)) {
                continue;
            }
            // Whole numbers below 1 kHz, whole kilohertz above; the steps
            // below 1 Hz would need decimals and never reach the audio band.
            std::string label;
            if (exponent >= 3) {
                label =
                    std::to_string(static_cast<long long>(std::llround(frequency / 1000))) + "k";
            } else {
                label = std::to_string(static_cast<long long>(std::llround(frequency)));
            }
            ticks.push_back({frequency, label});
        }
    }
    return ticks;
}

std::optional<analysis::ResponsePoint> PointAt(const std::vector<analysis::ResponsePoint>& curve,
                                               double frequencyHz) {
    if (curve.empty() || !(frequencyHz >= curve.front().frequencyHz) ||
        !(frequencyHz <= curve.back().frequencyHz)) {
        return std::nullopt;
    }
    const auto above = std::lower_bound(
        curve.begin(), curve.end(), frequencyHz,
        [](const analysis::ResponsePoint& point, double f) { return point.frequencyHz < f; });
    if (above->frequencyHz == frequencyHz || above == curve.begin()) {
        return *above;
    }
    const analysis::ResponsePoint& high = *above;
    const analysis::ResponsePoint& low = *(above - 1);
    const double share =
        std::log(frequencyHz / low.frequencyHz) / std::log(high.frequencyHz / low.frequencyHz);
    return analysis::ResponsePoint{frequencyHz,
                                   low.magnitudeDb + share * (high.magnitudeDb - low.magnitudeDb),
                                   low.phaseDeg + share * (high.phaseDeg - low.phaseDeg)};
}

double ReferenceGainDb(const std::vector<analysis::ResponsePoint>& curve) {
    const std::optional<analysis::ResponsePoint> point = PointAt(curve, analysis::kReferenceHz);
    return point ? point->magnitudeDb : 0.0;
}

std::vector<analysis::ResponsePoint> Relative(std::vector<analysis::ResponsePoint> curve,
                                              double referenceDb) {
    for (analysis::ResponsePoint& point : curve) {
        point.magnitudeDb -= referenceDb;
    }
    return curve;
}

std::vector<BandPoint> Relative(std::vector<BandPoint> band, double referenceDb) {
    for (BandPoint& point : band) {
        point.lowDb -= referenceDb;
        point.highDb -= referenceDb;
    }
    return band;
}

std::optional<Readout> NearestCurve(const std::vector<std::vector<analysis::ResponsePoint>>& curves,
                                    Pane pane, double frequencyHz, double value) {
    std::optional<Readout> nearest;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::optional<analysis::ResponsePoint> point = PointAt(curves[i], frequencyHz);
        if (!point) {
            continue;
        }
        const double distance =
            std::abs((pane == Pane::Magnitude ? point->magnitudeDb : point->phaseDeg) - value);
        if (!nearest || distance < nearestDistance) {
            nearest = Readout{i, *point};
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::size_t MovedMarker(const std::vector<analysis::ResponsePoint>& sweep, std::size_t at,
                        MarkerMove move) {
    if (sweep.empty()) {
        return 0;
    }
    const std::size_t last = sweep.size() - 1;
    at = std::min(at, last);
    const double hz = sweep[at].frequencyHz;
    switch (move) {
    case MarkerMove::Back:
        return at == 0 ? 0 : at - 1;
    case MarkerMove::Forward:
        return std::min(at + 1, last);
    case MarkerMove::DecadeBack:
        while (at > 0 && sweep[at].frequencyHz > hz / 10.0 * (1 + 1e-9)) {
            --at;
        }
        return at;
    case MarkerMove::DecadeForward:
        while (at < last && sweep[at].frequencyHz < hz * 10.0 * (1 - 1e-9)) {
            ++at;
        }
        return at;
    case MarkerMove::First:
        return 0;
    case MarkerMove::Last:
        return last;
    }
    return at;
}

std::optional<double> WidestDb(const std::vector<BandPoint>& band) {
    std::optional<double> widest;
    for (const BandPoint& point : band) {
        widest = std::max(widest.value_or(0.0), point.highDb - point.lowDb);
    }
    return widest;
}

} // namespace sorvane::response
