// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Tolerance.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/response/PlotModel.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace sorvane::response {

// Works out the parts' tolerance band (5-95 % of the samples) and the
// worst-case envelope of the curve as set on a thread of its own: each is
// about 20 ms of processor time (the analysis benchmark), more than a knob
// step may take. Only the newest request counts: while one is worked out
// the next waits, and one overtaken by another is dropped unseen.
class BandWorker : public QObject {
    Q_OBJECT

public:
    struct Job {
        analysis::Network network;
        analysis::Conditions conditions;
        analysis::PartTolerances tolerance;
        bool band = true;
        bool envelope = false;
    };

    explicit BandWorker(QObject* parent);
    // Waits for the job at work; its result is not delivered.
    ~BandWorker() override;

    void Request(const Job& job);
    // Forgets the waiting job; the one at work is not delivered.
    void Cancel();
    // Whether a job is at work or waiting (for tests and benchmarks).
    bool IsBusy() const;

    // The band and the envelope, out of the sweep's frequencies, empty where
    // not asked for; with the band, its widest width and that of the band
    // with the taper spread at 0, each with its standard error.
    struct Result {
        std::vector<BandPoint> band;
        std::vector<BandPoint> envelope;
        std::optional<analysis::BandWidth> width;
        std::optional<analysis::BandWidth> withoutTaper;
    };
    // What the worker does, on the caller's thread.
    static Result Work(const Job& job);

signals:
    void Ready(const sorvane::response::BandWorker::Result& result);

private:
    void Run();

    mutable std::mutex mutex_;
    std::optional<Job> waiting_;
    bool working_ = false;
    std::uint64_t generation_ = 0;
    QThreadPool pool_;
};

} // namespace sorvane::response
