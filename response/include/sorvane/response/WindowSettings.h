// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/session/Session.h"

#include <QByteArray>
#include <QSettings>

namespace sorvane::response {

// What the response window keeps per user between runs, in the desktop's
// usual place for settings (QSettings; ~/.config/Sorvane/response-window.conf
// on Linux): its choices (tapers, source and load, pot ends, tolerances,
// series and switches), its geometry and its splitter. A value that is
// missing, unreadable or out of range reads as the default.
class WindowSettings {
public:
    WindowSettings();

    session::SessionChoices Choices() const;
    void SetChoices(const session::SessionChoices& choices);
    QByteArray Geometry() const;
    QByteArray Splitter() const;
    void SetLayout(const QByteArray& geometry, const QByteArray& splitter);
    // Forgets every choice and the layout.
    void Clear();

private:
    void ReadTolerance(analysis::PartTolerances& tolerance) const;

    QSettings settings_;
};

} // namespace sorvane::response
