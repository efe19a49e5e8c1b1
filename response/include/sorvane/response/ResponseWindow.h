// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/TitleBlock.h"
#include "sorvane/response/WindowSettings.h"
#include "sorvane/session/Session.h"
#include "sorvane/ui/ResponseHost.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;

namespace sorvane::response {

class AnnouncedLabel;
class BandWorker;
class BodePlot;
class FiguresPage;
class KeptCurvesPage;
class KnobPanel;
class LoadPanel;
class PlotExporter;
class PartsThatMatterPage;
class StandardValuesPage;
class TargetsPage;
class TargetWorker;
class TolerancePanel;
class ValuesPage;

// The frequency response of the design the main window last calculated: a
// separate top-level window owned by the main window, which follows every
// press of Calculate! through the host. It lays out the plot and the panels
// over one session::Session, wires them to it and to the host, and says in
// its status line what went wrong.
class ResponseWindow : public QWidget {
    Q_OBJECT

public:
    ResponseWindow(ui::ResponseHost& host, QWidget* owner);
    ~ResponseWindow() override;

    // The exports, also behind the window's buttons (which first ask for
    // the path). A failed write is reported in a message box and leaves no
    // file behind; each returns whether the file was written.
    Q_INVOKABLE bool ExportNetlist(const QString& path);
    Q_INVOKABLE bool ExportPartsList(const QString& path);
    // PNG, or SVG for a path ending in ".svg".
    Q_INVOKABLE bool SavePlot(const QString& path);
    // A PNG `pngWidth` pixels wide (0: the plot's width on the screen).
    Q_INVOKABLE bool SavePlotAt(const QString& path, int pngWidth);
    // Every choice and the window's size back to their first-run values;
    // the kept curves stay.
    Q_INVOKABLE void ResetToDefaults();

    const session::Session& Session() const { return session_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Whether the legend names the knob positions at once or once they rest.
    enum class LegendUpdate { Now, Later };
    // A knob step shows what follows the knob at once and leaves the rest
    // until it rests; any other change shows everything.
    enum class Pace { Now, KnobStep };

    void BuildControls();
    QWidget* BuildRightPanel();
    QTabWidget* BuildPages(QWidget* parent);
    void AlignCaptions();
    // The first size: the one the user left (kept inside the screen), or
    // the preferred size fitted to the screen.
    void FitToScreen();
    void ResizeToPreferred();
    QRect AvailableArea() const;
    // Follows the owner's hiding and every report from the host.
    void ListenToOwner(QWidget& owner);
    // The remembered choices and the host's design, each guarded.
    void StartFromSettingsAndHost();
    void ConnectPanels();
    void ConnectPages();

    // Runs one reaction to the user or the host; an error it raises is shown
    // in the window instead of leaving the slot, which would end the program.
    void Guarded(const std::function<void()>& action);
    void ShowStatus(const QString& text);
    void OnReport(const ui::CalculationReport& report);
    // A new design (which the analysis may refuse), then shown everywhere.
    void SetDesign(const std::optional<ui::Design>& design);
    void KnobMoved(session::Session::Knob knob, int percent);

    // The one way the views follow the session: each view the changes since
    // the last refresh left out of date is shown again. While a knob moves,
    // the settings, the legend and the parts as bought wait until it rests.
    void Refresh(Pace pace = Pace::Now);
    // The remembered choices, written when they differ from those last read
    // or written.
    void SaveChoices();
    // The summary's figures, or only those at the knobs, as `stale` says.
    void ShowFigures(session::Stale stale);

    void UpdateTitle();
    void UpdatePlot(LegendUpdate legend = LegendUpdate::Now);
    // What the parts as bought do (ResponseWindowParts.cpp): the band and
    // envelope, worked out off this thread, and the parts that matter.
    void ConnectRealParts();
    void ShowBand();
    // The parts that matter, the noise and the stereo figures among `stale`.
    void ShowRealParts(session::Stale stale);
    // Pot ends as typed; a design that waited for ends that fit it is drawn
    // once they do (session::Session::offerDesign).
    void PotEndsTyped(double ohms);
    void MarkPotEnds();
    void ShowWaiting();
    void ShowChoices();

    // The values as edited and the design to the targets
    // (ResponseWindowValues.cpp): each edit is analysed at once, a design
    // off this thread, and asked again while the targets or what they are
    // designed for change once Design was chosen.
    void ConnectValuesAndTargets();
    void ValueTyped(analysis::Element element, double value);
    // The values page, the window's title and the exports' buttons.
    void ShowValues();
    void TargetsTyped();
    void RequestTargetDesign();
    void RefreshTargetDesign();
    void UseTargetDesign();

    // The exports' buttons and dialogs (PlotExporter's), and the plot's
    // title block.
    QWidget* BuildExports();
    void AskAndExport(analysis::ExportKind kind);
    analysis::TitleBlock PlotTitle() const;
    // The switches under the plot and "Copy results".
    QWidget* BuildPlotOptions();

    ui::ResponseHost& host_;
    char separator_;
    session::Session session_;
    WindowSettings settings_;
    session::SessionChoices savedChoices_;
    // Out of date and not shown yet: what waits for the knobs to rest.
    session::Stale pending_;

    AnnouncedLabel* status_ = nullptr;
    BodePlot* plot_ = nullptr;
    QSplitter* splitter_ = nullptr;
    KnobPanel* knobs_ = nullptr;
    LoadPanel* load_ = nullptr;
    TolerancePanel* tolerances_ = nullptr;
    PartsThatMatterPage* partsThatMatter_ = nullptr;
    BandWorker* bandWorker_ = nullptr;
    QTimer* realPartsTimer_ = nullptr;
    QTabWidget* pages_ = nullptr;
    FiguresPage* figures_ = nullptr;
    StandardValuesPage* standard_ = nullptr;
    KeptCurvesPage* kept_ = nullptr;
    ValuesPage* values_ = nullptr;
    TargetsPage* targets_ = nullptr;
    TargetWorker* targetWorker_ = nullptr;
    bool designAsked_ = false;
    QPushButton* reset_ = nullptr;
    QTimer* legendTimer_ = nullptr;
    QString currentName_;
    QPushButton* netlistButton_ = nullptr;
    QPushButton* partsButton_ = nullptr;
    QPushButton* plotButton_ = nullptr;
    QCheckBox* relative_ = nullptr;
    QPushButton* copyResults_ = nullptr;
    std::unique_ptr<PlotExporter> exporter_;
};

} // namespace sorvane::response
