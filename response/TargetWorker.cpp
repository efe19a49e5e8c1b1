// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/TargetWorker.h"

namespace sorvane::response {

// Runs Session::DesignFor on a request through worker_, and passes the outcome on as a signal:
// Ready with the request and its design, or Failed with the reason.
TargetWorker::TargetWorker(QObject* parent)
    : QObject(parent),
      worker_(
          *this, &session::Session::DesignFor,
          [this](const session::Session::TargetRequest& request,
                 const analysis::TargetDesign& design) { emit Ready(request, design); },
          [this](const QString& why) { emit Failed(why); }) {}

} // namespace sorvane::response
