// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/session/Session.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <mutex>
#include <optional>

namespace sorvane::response {

// Designs to the targets on a thread of its own: a design takes some 40 ms
// of processor time, and 160 ms where the targets cannot be met (the
// analysis benchmark), several frames. As the band's worker, only the
// newest request counts: one overtaken by another is dropped unseen.
class TargetWorker : public QObject {
    Q_OBJECT

public:
    explicit TargetWorker(QObject* parent);
    // Waits for the design at work; its result is not delivered.
    ~TargetWorker() override;

    void Request(const session::Session::TargetRequest& request);
    bool IsBusy() const;

signals:
    // On the window's thread, for the request it answers.
    void Ready(const sorvane::session::Session::TargetRequest& request,
               const sorvane::analysis::TargetDesign& design);
    void Failed(const QString& why);

private:
    void Run();

    mutable std::mutex mutex_;
    std::optional<session::Session::TargetRequest> waiting_;
    bool working_ = false;
    std::uint64_t generation_ = 0;
    QThreadPool pool_;
};

} // namespace sorvane::response
