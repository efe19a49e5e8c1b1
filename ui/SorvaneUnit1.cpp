// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/ui/SorvaneUnit1.h"

#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/EConvertError.h"
#include "sorvane/core/EOverflow.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/FixedFormatting.h"
#include "sorvane/core/TextDesign.h"
#include "sorvane/platform/TBevel.h"
#include "sorvane/platform/TEdit.h"
#include "sorvane/platform/TImage.h"
#include "sorvane/platform/TLabel.h"
#include "sorvane/platform/TMainMenu.h"
#include "sorvane/platform/TMenuItem.h"
#include "sorvane/ui/ResponseLink.h"

#include <utility>

namespace sorvane::ui {

// Builds the main window from a design resource and runs a calculation when its menu command is
// chosen. The constructor registers the handlers, reads the design and looks up the controls, and
// creates the response link last. N1Click then takes the text of Edit1 through the core, writes
// the result labels and the warning, and passes a report to the link. The methods share the
// control pointers and response_, which are used without null checks, so the constructor's order
// has to hold.
TSorvane* Sorvane = nullptr;

// The ":/" prefix is a Qt resource path, so the design comes out of the program file and not from
// disk.
TSorvane::TSorvane() : TSorvane(QStringLiteral(":/Sorvane.design")) {}

TSorvane::TSorvane(const QString& designPath) {
    // The binding goes by this string, not by the method's name: renaming N1Click in C++ alone
    // leaves the design's reference intact, while changing the string breaks it.
    RegisterHandler("N1Click", [this](platform::TComponent* sender) { N1Click(sender); });
    RegisterHandler("N2Click", [this](platform::TComponent* sender) { N2Click(sender); });
    ReadDesign(designPath);
    // This fills the pointers that LinkForScreenReaders dereferences in the next step, so the two
    // calls cannot be swapped.
    FindComponents();
    LinkForScreenReaders();
    response_ = new sorvane::ui::ResponseLink(*this);
}

void TSorvane::FindComponents() {
    using platform::TBevel;
    using platform::TLabel;
    using platform::TMenuItem;
    Image1 = Component<platform::TImage>("Image1");
    Label1 = Component<TLabel>("Label1");
    Bevel1 = Component<TBevel>("Bevel1");
    Bevel2 = Component<TBevel>("Bevel2");
    Label2 = Component<TLabel>("Label2");
    Bevel3 = Component<TBevel>("Bevel3");
    Label3 = Component<TLabel>("Label3");
    Bevel4 = Component<TBevel>("Bevel4");
    Label4 = Component<TLabel>("Label4");
    Bevel5 = Component<TBevel>("Bevel5");
    Label5 = Component<TLabel>("Label5");
    Bevel6 = Component<TBevel>("Bevel6");
    Label6 = Component<TLabel>("Label6");
    Bevel7 = Component<TBevel>("Bevel7");
    Label7 = Component<TLabel>("Label7");
    Bevel8 = Component<TBevel>("Bevel8");
    Label8 = Component<TLabel>("Label8");
    Bevel9 = Component<TBevel>("Bevel9");
    Label9 = Component<TLabel>("Label9");
    Label10 = Component<TLabel>("Label10");
    Label11 = Component<TLabel>("Label11");
    Label12 = Component<TLabel>("Label12");
    Label13 = Component<TLabel>("Label13");
    Label14 = Component<TLabel>("Label14");
    Label15 = Component<TLabel>("Label15");
    Label16 = Component<TLabel>("Label16");
    Edit1 = Component<platform::TEdit>("Edit1");
    MainMenu1 = Component<platform::TMainMenu>("MainMenu1");
    N1 = Component<TMenuItem>("N1");
    N2 = Component<TMenuItem>("N2");
    N3 = Component<TMenuItem>("N3");
    N4 = Component<TMenuItem>("N4");
    R1R210010k121 = Component<TMenuItem>("R1R210010k121");
    R1R3100151 = Component<TMenuItem>("R1R3100151");
    N5 = Component<TMenuItem>("N5");
    N6 = Component<TMenuItem>("N6");
}

// What the eye takes from the layout, a screen reader is told: the input and
// each result are named by the caption on their row, and the range warning is
// an alert.
void TSorvane::LinkForScreenReaders() {
    Edit1->SetCaptionLabel(Label1);
    // Result label n belongs to caption label n - 7: Label9 to Label2, and so on up to Label15 and
    // Label8. Too few rows would still compile and leave null pairs for the loop to dereference.
    const std::array<std::pair<platform::TLabel*, const platform::TLabel*>, core::kElementCount>
        rows = {{{Label9, Label2},
                 {Label10, Label3},
                 {Label11, Label4},
                 {Label12, Label5},
                 {Label13, Label6},
                 {Label14, Label7},
                 {Label15, Label8}}};
    for (const auto& [result, caption] : rows) {
        result->SetCaptionLabel(caption);
    }
    Label16->SetAlert(true);
}

void TSorvane::N1Click(platform::TComponent* /*Sender*/) {
    using Report = sorvane::ui::CalculationReport;
    const std::string text = Edit1->Text().toStdString();
    // The errors travel on unchanged; the response window only hears of them.
    const auto reportFailure = [&](Report::Outcome outcome) {
        response_->Report(Report{outcome, std::nullopt, text});
    };
    // Declared outside the try block because the label updates below still need it.
    core::TextDesign result;
    try {
        result = core::DesignFromText(text, core::DecimalSeparator(),
                                      [this] { Label16->SetVisible(false); });
    } catch (const core::EConvertError&) {
        reportFailure(Report::Outcome::Invalid);
        // A bare throw passes on the same exception object with its type intact, and skips the
        // label updates below, so the result labels keep their captions.
        throw;
    } catch (const core::EOverflow&) {
        reportFailure(Report::Outcome::Overflow);
        throw;
    }
    if (!result.design) {
        Label16->SetVisible(true);
    }
    // No element values exist for an input out of range: the result labels
    // are emptied rather than left showing numbers of an earlier input, which
    // would read as results of this one.
    std::array<std::string, core::kElementCount> texts;
    if (result.design) {
        texts = core::FormatElements(result.design->values);
    }
    // The order must be that of FormatElements, since text i goes to entry i: text 0 to Label9,
    // text 6 to Label15.
    const std::array<platform::TLabel*, core::kElementCount> results = {
        Label9, Label10, Label11, Label12, Label13, Label14, Label15};
    for (std::size_t i = 0; i < results.size(); ++i) {
        results[i]->SetCaption(QString::fromStdString(texts[i]));
    }
    // Reported last, so listeners run when the labels already show this calculation.
    response_->Report(Report{result.outcome, result.design, text});
}

void TSorvane::N2Click(platform::TComponent* /*Sender*/) {
    // Closing this window ends the message loop in RunProgram, and with it the program.
    Close();
}

} // namespace sorvane::ui
