// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// What the main window offers the frequency-response window, which lives in a
// module loaded only when it is first opened (libsorvane-response.so). The
// module sees the main window through this header alone; it never reaches
// into TSorvane's controls.
//
//   Edit1 text --N1Click (Calculate!)--> CalculationReport --ResponseHost::Report-->
//       every listener the module added --> ResponseWindow redraws or says why not
//   ResponseHost::CurrentDesign() --> the design the window shows when it opens:
//       the last calculated one, else the input field's current value when
//       it is valid and in range, else none (the window waits)
//   ResponseHost::DecimalSeparator() --> how the window reads and writes numbers
//
// The separator travels through the host rather than through core's global:
// the module carries its own copy of the core library, whose global would
// stay at "." in the module while the program's follows the regional settings.
//
// Loading: ResponseLink (ui/ResponseLink.h) finds the module next to the
// program file or in <libdir>/sorvane, loads it with QPluginLoader and asks
// its ResponseModule for the window. The module is never unloaded: its window
// and listeners live as long as the main window.

#include "sorvane/core/TextDesign.h"

#include <QtPlugin>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace sorvane::ui {

// One designed network and what one press of Calculate! came to: the core's
// own types, so that the window, the command line and this module read a text
// the same way.
using Design = core::Design;

struct CalculationReport {
    using Outcome = core::DesignOutcome;
    Outcome outcome = Outcome::Calculated;
    std::optional<Design> design; // set only for Calculated
    std::string inputText;        // the input field's text, as typed
};

class ResponseHost {
public:
    using Listener = std::function<void(const CalculationReport&)>;

    virtual ~ResponseHost() = default;

    // The main window: the response window's owner.
    virtual QWidget* OwnerWidget() const = 0;
    // The design to show now (see the data path above); none when no valid
    // design exists yet.
    virtual std::optional<Design> CurrentDesign() const = 0;
    // The decimal separator of the regional settings, as the main window uses it.
    virtual char DecimalSeparator() const = 0;
    // Calls `listener` after every press of Calculate!, whatever it came to.
    virtual void AddListener(Listener listener) = 0;
    // Puts the main window's seven values on the clipboard, as its context
    // menu's "Copy results" does; nothing before a calculation.
    virtual void CopyResults() = 0;
};

// The module's entry point, a Qt plugin interface.
class ResponseModule {
public:
    virtual ~ResponseModule() = default;
    // Creates the response window on first call, shows it, and raises and
    // activates it on every call. The window is owned by host.OwnerWidget().
    virtual QWidget* OpenWindow(ResponseHost& host) = 0;
};

} // namespace sorvane::ui

#define SORVANE_RESPONSE_MODULE_IID "org.sorvane.Sorvane.ResponseModule/2"
Q_DECLARE_INTERFACE(sorvane::ui::ResponseModule, SORVANE_RESPONSE_MODULE_IID)
