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

BandWorker::Result BandWorker::Work(const Job& job) {
    const std::vector<double> frequencies =
        analysis::SweepFrequencies(analysis::kDefaultPointsPerDecade);
    const analysis::PartPercents percents = analysis::PartPercentsOf(job.tolerance, job.conditions);
    Result result;
    if (job.band) {
        const analysis::SampledBand sampled =
            analysis::SampleBand(job.network, job.conditions, job.tolerance, percents, frequencies);
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            result.band.push_back({frequencies[i], sampled.p5Db[i], sampled.p95Db[i]});
        }
        result.width = analysis::WidestBand(sampled);
        result.withoutTaper = analysis::WidestBand(
            analysis::SampleBand(job.network, job.conditions, job.tolerance,
                                 analysis::WithoutTaperSpread(percents), frequencies));
    }
    if (job.envelope) {
        const analysis::Envelope corners =
            analysis::WorstCaseEnvelope(job.network, job.conditions, percents, frequencies);
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            result.envelope.push_back({frequencies[i], corners.minDb[i], corners.maxDb[i]});
        }
    }
    return result;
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
        Result result;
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
                    emit Ready(result);
                }
            },
            Qt::QueuedConnection);
    }
}

} // namespace sorvane::response
