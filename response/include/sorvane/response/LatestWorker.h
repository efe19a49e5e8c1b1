// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace sorvane::response {

// Works a request out on a thread of its own and hands the answer to
// `receiver`'s thread: for what takes more than a frame (the band, a design
// to the targets). Only the newest request counts: while one is worked out
// the next waits, and one overtaken by another is dropped unseen, so a knob
// dragged across ten steps costs two answers, not ten.
template <typename Asked, typename Answer> class LatestWorker {
public:
    using Work = std::function<Answer(const Asked&)>;
    // On the receiver's thread, with the answer or what the work threw.
    using Deliver = std::function<void(const Asked&, const Answer&)>;
    using Fail = std::function<void(const QString& why)>;

    LatestWorker(QObject& receiver, Work work, Deliver deliver, Fail fail)
        : receiver_(receiver), work_(std::move(work)), deliver_(std::move(deliver)),
          fail_(std::move(fail)) {
        pool_.setMaxThreadCount(1);
    }
    // Waits for the request at work; its answer is not delivered.
    ~LatestWorker() {
        Cancel();
        pool_.waitForDone();
    }
    LatestWorker(const LatestWorker&) = delete;
    LatestWorker& operator=(const LatestWorker&) = delete;

    void Request(const Asked& request) {
        const std::lock_guard lock(mutex_);
        ++generation_;
        waiting_ = request;
        if (!working_) {
            working_ = true;
            pool_.start([this] { Run(); });
        }
    }
    // Forgets the waiting request; the one at work is not delivered.
    void Cancel() {
        const std::lock_guard lock(mutex_);
        ++generation_;
        waiting_.reset();
    }
    // Whether a request is at work or waiting (for tests and benchmarks).
    bool IsBusy() const {
        const std::lock_guard lock(mutex_);
        return working_;
    }

private:
    void Run() {
        for (;;) {
            std::optional<Asked> request;
            std::uint64_t generation = 0;
            {
                const std::lock_guard lock(mutex_);
                if (!waiting_) {
                    working_ = false;
                    return;
                }
                request.swap(waiting_);
                generation = generation_;
            }
            std::optional<Answer> answer;
            QString why;
            try {
                answer = work_(*request);
            } catch (const std::exception& error) {
                why = QString::fromUtf8(error.what());
            }
            // Queued on the receiver: dropped with it when it goes first.
            QMetaObject::invokeMethod(
                &receiver_,
                [this, generation, request = std::move(*request), answer = std::move(answer), why] {
                    {
                        const std::lock_guard lock(mutex_);
                        if (generation != generation_) {
                            return;
                        }
                    }
                    if (answer) {
                        deliver_(request, *answer);
                    } else {
                        fail_(why);
                    }
                },
                Qt::QueuedConnection);
        }
    }

    QObject& receiver_;
    Work work_;
    Deliver deliver_;
    Fail fail_;
    mutable std::mutex mutex_;
    std::optional<Asked> waiting_;
    bool working_ = false;
    std::uint64_t generation_ = 0;
    QThreadPool pool_;
};

} // namespace sorvane::response
