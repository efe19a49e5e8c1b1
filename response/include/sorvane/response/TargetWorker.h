// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/response/LatestWorker.h"
#include "sorvane/session/Session.h"

#include <QObject>
#include <QString>

namespace sorvane::response {

// Designs to the targets (session::Session::DesignFor) off the window's
// thread: a design takes some 40 ms of processor time, and 160 ms where the
// targets cannot be met (the analysis benchmark), several frames.
class TargetWorker : public QObject {
    Q_OBJECT

public:
    explicit TargetWorker(QObject* parent);

    void Request(const session::Session::TargetRequest& request) { worker_.Request(request); }
    bool IsBusy() const { return worker_.IsBusy(); }

signals:
    // On the window's thread, for the request it answers.
    void Ready(const sorvane::session::Session::TargetRequest& request,
               const sorvane::analysis::TargetDesign& design);
    void Failed(const QString& why);

private:
    LatestWorker<session::Session::TargetRequest, analysis::TargetDesign> worker_;
};

} // namespace sorvane::response
