// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/BandWorker.h"

#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/ToleranceBand.h"

#include <QMetaObject>

#include <exception>

namespace sorvane::response {

BandWorker::BandWorker(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
}

BandWorker::~BandWorker() {
    Cancel();
    pool_.waitForDone();
}

void BandWorker::Request(const Job& job) {
    const std::lock_guard lock(mutex_);
    ++generation_;
    waiting_ = job;
    if (!working_) {
        working_ = true;
        pool_.start([this] { Run(); });
    }
}

void BandWorker::Cancel() {
    const std::lock_guard lock(mutex_);
    ++generation_;
    waiting_.reset();
}

bool BandWorker::IsBusy() const {
    const std::lock_guard lock(mutex_);
    return working_;
}

std::pair<std::vector<BandPoint>, std::vector<BandPoint>> BandWorker::Work(const Job& job) {
    const std::vector<double> frequencies =
        analysis::SweepFrequencies(analysis::kDefaultPointsPerDecade);
    const analysis::PartPercents percents = analysis::PartPercentsOf(job.tolerance);
    std::vector<BandPoint> band;
    std::vector<BandPoint> envelope;
    if (job.band) {
        const analysis::SampledBand sampled =
            analysis::SampleBand(job.network, job.conditions, job.tolerance, percents, frequencies);
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            band.push_back({frequencies[i], sampled.p5Db[i], sampled.p95Db[i]});
        }
    }
    if (job.envelope) {
        const analysis::Envelope corners =
            analysis::WorstCaseEnvelope(job.network, job.conditions, percents, frequencies);
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            envelope.push_back({frequencies[i], corners.minDb[i], corners.maxDb[i]});
        }
    }
    return {std::move(band), std::move(envelope)};
}

void BandWorker::Run() {
    for (;;) {
        Job job;
        std::uint64_t generation = 0;
        {
            const std::lock_guard lock(mutex_);
            if (!waiting_) {
                working_ = false;
                return;
            }
            job = *waiting_;
            waiting_.reset();
            generation = generation_;
        }
        std::pair<std::vector<BandPoint>, std::vector<BandPoint>> result;
        try {
            result = Work(job);
        } catch (const std::exception&) {
            // A band the analysis cannot work out is not drawn; the window's
            // own reactions say what is wrong with the conditions.
            result = {};
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, result = std::move(result)] {
                bool current = false;
                {
                    const std::lock_guard lock(mutex_);
                    current = generation == generation_;
                }
                if (current) {
                    emit Ready(result.first, result.second);
                }
            },
            Qt::QueuedConnection);
    }
}

} // namespace sorvane::response
