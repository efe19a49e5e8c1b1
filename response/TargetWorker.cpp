// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/TargetWorker.h"

#include <QMetaObject>

#include <exception>

namespace sorvane::response {

TargetWorker::TargetWorker(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
}

TargetWorker::~TargetWorker() {
    {
        const std::lock_guard lock(mutex_);
        ++generation_;
        waiting_.reset();
    }
    pool_.waitForDone();
}

void TargetWorker::Request(const session::Session::TargetRequest& request) {
    const std::lock_guard lock(mutex_);
    ++generation_;
    waiting_ = request;
    if (!working_) {
        working_ = true;
        pool_.start([this] { Run(); });
    }
}

bool TargetWorker::IsBusy() const {
    const std::lock_guard lock(mutex_);
    return working_;
}

void TargetWorker::Run() {
    for (;;) {
        std::optional<session::Session::TargetRequest> request;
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
        std::optional<analysis::TargetDesign> design;
        QString why;
        try {
            design = session::Session::DesignFor(*request);
        } catch (const std::exception& error) {
            why = QString::fromUtf8(error.what());
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, request = *request, design = std::move(design), why] {
                {
                    const std::lock_guard lock(mutex_);
                    if (generation != generation_) {
                        return;
                    }
                }
                if (design) {
                    emit Ready(request, *design);
                } else {
                    emit Failed(why);
                }
            },
            Qt::QueuedConnection);
    }
}

} // namespace sorvane::response
