// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/BandWorker.h"

namespace sorvane::response {

BandWorker::BandWorker(QObject* parent)
    : QObject(parent),
      worker_(
          *this, &session::Session::BandFor,
          [this](const session::Session::BandRequest& request,
                 const session::Session::BandAnswer& answer) { emit Ready(request, answer); },
          [](const QString&) {}) {}

} // namespace sorvane::response
