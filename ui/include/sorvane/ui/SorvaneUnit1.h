// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// The main window of Sorvane and the road of one calculation through it.
//
//   Edit1 text --core::DesignFromText (ParseDecimal, CalculateElements)--> design
//   no design (out of range)    --> Label16 (the red warning) shown
//   design.values --FormatElements--> seven texts --> Label9 ... Label15
//
// N1Click walks that road when "Calculate!" is chosen (Alt+C). It parses
// before it touches the window and hides the warning before it calculates.
// ParseDecimal raises EConvertError for a text that is not a number,
// CalculateElements raises EOverflow beyond single precision; N1Click catches
// them only to tell the response window and raises them again. Both
// travel up to the application's dispatch of the menu command
// (TApplication::HandleCommand), which shows them with ShowErrorBox and lets
// the message loop go on with the window as the handler left it.
//
// Separators follow the regional settings: the application reads the decimal
// separator at start-up and again on every announced change, and both
// conversions use the current one.
//
// Each press also reports its outcome (calculated, out of range, not a number,
// overflow) to the response window's link, which the schematic's context menu,
// its double-click and Ctrl+R reach (ui/ResponseLink.h); the link adds no
// control to the window.
//
// The window itself is data: resources/Sorvane.design, compiled into the
// program file, is read by TForm. The constructor binds the handlers by the
// names the design uses and then finds every control by name, so a design and
// this class that disagree stop the program at start-up with the line at
// fault.

#include "sorvane/platform/TForm.h"

#include <array>

namespace sorvane::platform {
class TBevel;
class TEdit;
class TImage;
class TLabel;
class TMainMenu;
class TMenuItem;
} // namespace sorvane::platform

namespace sorvane::ui {
class ResponseLink;
}

namespace sorvane::ui {

class TSorvane : public platform::TForm {
public:
    // Builds the window from the design compiled into the program.
    TSorvane();
    // Builds the window from another design (a test's).
    explicit TSorvane(const QString& designPath);

    const char* ClassName() const override { return "TSorvane"; }

    platform::TImage* Image1 = nullptr;
    platform::TLabel* Label1 = nullptr;
    platform::TBevel* Bevel1 = nullptr;
    platform::TBevel* Bevel2 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TBevel* Bevel3 = nullptr;
    platform::TLabel* Label3 = nullptr;
    platform::TBevel* Bevel4 = nullptr;
    platform::TLabel* Label4 = nullptr;
    platform::TBevel* Bevel5 = nullptr;
    platform::TLabel* Label5 = nullptr;
    platform::TBevel* Bevel6 = nullptr;
    platform::TLabel* Label6 = nullptr;
    platform::TBevel* Bevel7 = nullptr;
    platform::TLabel* Label7 = nullptr;
    platform::TBevel* Bevel8 = nullptr;
    platform::TLabel* Label8 = nullptr;
    platform::TBevel* Bevel9 = nullptr;
    platform::TLabel* Label9 = nullptr;
    platform::TLabel* Label10 = nullptr;
    platform::TLabel* Label11 = nullptr;
    platform::TLabel* Label12 = nullptr;
    platform::TLabel* Label13 = nullptr;
    platform::TLabel* Label14 = nullptr;
    platform::TLabel* Label15 = nullptr;
    platform::TLabel* Label16 = nullptr;
    platform::TEdit* Edit1 = nullptr;
    platform::TMainMenu* MainMenu1 = nullptr;
    platform::TMenuItem* N1 = nullptr;
    platform::TMenuItem* N2 = nullptr;
    platform::TMenuItem* N3 = nullptr;
    platform::TMenuItem* N4 = nullptr;
    platform::TMenuItem* R1R210010k121 = nullptr;
    platform::TMenuItem* R1R3100151 = nullptr;
    platform::TMenuItem* N5 = nullptr;
    platform::TMenuItem* N6 = nullptr;

    // "Calculate!"
    void N1Click(platform::TComponent* Sender);
    // "Output from program"
    void N2Click(platform::TComponent* Sender);

    // The frequency-response window's way in; owned by the window.
    sorvane::ui::ResponseLink* Response() const { return response_; }

private:
    void FindComponents();
    void LinkForScreenReaders();

    sorvane::ui::ResponseLink* response_ = nullptr;
};

// The one instance, created by the entry point.
extern TSorvane* Sorvane;

} // namespace sorvane::ui
