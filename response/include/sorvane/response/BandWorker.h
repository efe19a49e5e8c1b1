// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/response/LatestWorker.h"
#include "sorvane/session/Session.h"

#include <QObject>

namespace sorvane::response {

// Works out the parts' tolerance band (5-95 % of the samples) and the
// worst-case envelope of the curve as set (session::Session::BandFor) off
// the window's thread: each is about 20 ms of processor time (the analysis
// benchmark), more than a knob step may take.
class BandWorker : public QObject {
    Q_OBJECT

public:
    explicit BandWorker(QObject* parent);

    void Request(const session::Session::BandRequest& request) { worker_.Request(request); }
    void Cancel() { worker_.Cancel(); }
    bool IsBusy() const { return worker_.IsBusy(); }

signals:
    // On the window's thread, for the request it answers. A band the
    // analysis cannot work out is not drawn: the window's own reactions say
    // what is wrong with the conditions.
    void Ready(const sorvane::session::Session::BandRequest& request,
               const sorvane::session::Session::BandAnswer& answer);

private:
    LatestWorker<session::Session::BandRequest, session::Session::BandAnswer> worker_;
};

} // namespace sorvane::response
