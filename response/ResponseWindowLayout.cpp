// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's layout: the plot beside the panels in a splitter,
// the pages, the captions lined up, and the first size fitted to the screen
// (or the size and splitter the user left it with).

#include "sorvane/response/AnnouncedLabel.h"
#include "sorvane/response/BodePlot.h"
#include "sorvane/response/FiguresPage.h"
#include "sorvane/response/KeptCurvesPage.h"
#include "sorvane/response/KnobPanel.h"
#include "sorvane/response/LoadPanel.h"
#include "sorvane/response/PartsThatMatterPage.h"
#include "sorvane/response/ResponseWindow.h"
#include "sorvane/response/StandardValuesPage.h"
#include "sorvane/response/TargetsPage.h"
#include "sorvane/response/TolerancePanel.h"
#include "sorvane/response/ValuesPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvane::response {

namespace {

// The size the window was laid out for; a smaller screen gets less.
constexpr QSize kPreferredSize(1120, 720);

} // namespace

void ResponseWindow::BuildControls() {
    status_ = new AnnouncedLabel(QStringLiteral("Status"), this);
    status_->setObjectName(QStringLiteral("status"));
    // Dark text on the pale amber whatever the desktop's palette: under a
    // dark one the palette's light text on this background read at 2.7:1.
    status_->setStyleSheet(QStringLiteral("QLabel { background: #fff4d6; color: #1f1a00; "
                                          "border: 1px solid #e0b040; padding: 4px; }"));
    status_->hide();

    plot_ = new BodePlot(this);
    plot_->setObjectName(QStringLiteral("plot"));
    plot_->SetDecimalSeparator(separator_);

    auto* leftPanel = new QWidget(this);
    auto* left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(status_);
    left->addWidget(plot_, 1);
    left->addWidget(BuildPlotOptions());

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(leftPanel);
    splitter_->addWidget(BuildRightPanel());
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter_);
}

QWidget* ResponseWindow::BuildRightPanel() {
    // Made in the order they stand, top to bottom: Tab follows the order
    // widgets are made in.
    auto* rightPanel = new QWidget(this);
    rightPanel->setObjectName(QStringLiteral("rightPanel"));
    // The controls scroll when the screen is short (a laptop at 150 %, a
    // full-HD screen at 200 %); the exports stay in view under them.
    auto* controlsScroll = new QScrollArea(rightPanel);
    controlsScroll->setObjectName(QStringLiteral("controlsScroll"));
    controlsScroll->setAccessibleName(QStringLiteral("Controls"));
    controlsScroll->setFrameShape(QFrame::NoFrame);
    controlsScroll->setWidgetResizable(true);
    controlsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* controls = new QWidget(controlsScroll->viewport());
    controls->setObjectName(QStringLiteral("controls"));
    knobs_ = new KnobPanel(separator_, controls);
    load_ = new LoadPanel(separator_, controls);
    AlignCaptions();
    reset_ = new QPushButton(QStringLiteral("Reset to d&efaults"), controls);
    reset_->setObjectName(QStringLiteral("resetToDefaults"));
    auto* resetRow = new QHBoxLayout();
    resetRow->addWidget(reset_);
    resetRow->addStretch(1);
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(knobs_);
    column->addWidget(load_);
    column->addLayout(resetRow);
    column->addWidget(BuildPages(controls), 1);
    controlsScroll->setWidget(controls);
    // As wide as the controls need, with room for the scroll bar when it
    // shows; never wider, so that the plot keeps the rest.
    controlsScroll->setMinimumWidth(controls->minimumSizeHint().width() +
                                    controlsScroll->verticalScrollBar()->sizeHint().width());

    auto* right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(controlsScroll, 1);
    right->addWidget(BuildExports());
    return rightPanel;
}

QTabWidget* ResponseWindow::BuildPages(QWidget* parent) {
    pages_ = new QTabWidget(parent);
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->tabBar()->setObjectName(QStringLiteral("pageTabs"));
    auto* figuresScroll = new QScrollArea(pages_);
    figuresScroll->setObjectName(QStringLiteral("figuresScroll"));
    figuresScroll->setAccessibleName(QStringLiteral("Figures"));
    figuresScroll->setFrameShape(QFrame::NoFrame);
    figuresScroll->setWidgetResizable(true);
    figures_ = new FiguresPage(figuresScroll->viewport());
    figuresScroll->setWidget(figures_);
    // The tolerances stand with the shares they decide: in the right
    // column they made the window too tall for a full-HD screen at 200 %.
    tolerances_ = new TolerancePanel(separator_, nullptr);
    auto* partsScroll = new QScrollArea(pages_);
    partsScroll->setObjectName(QStringLiteral("partsScroll"));
    partsScroll->setAccessibleName(QStringLiteral("Which part matters"));
    partsScroll->setFrameShape(QFrame::NoFrame);
    partsScroll->setWidgetResizable(true);
    partsThatMatter_ = new PartsThatMatterPage(separator_, tolerances_, partsScroll->viewport());
    partsScroll->setWidget(partsThatMatter_);
    standard_ = new StandardValuesPage(separator_, pages_);
    kept_ = new KeptCurvesPage(pages_);
    pages_->addTab(figuresScroll, QStringLiteral("&Figures"));
    pages_->addTab(partsScroll, QStringLiteral("W&hich part matters"));
    pages_->addTab(standard_, QStringLiteral("&Standard values"));
    pages_->addTab(kept_, QStringLiteral("Kept c&urves"));
    // No Alt key is left for these two: Ctrl+Tab or Tab to the tabs and
    // the arrow keys reach them. They scroll with the controls: a scroll
    // area of their own, inside that one, left a field out of reach at 200 %.
    values_ = new ValuesPage(separator_, pages_);
    targets_ = new TargetsPage(separator_, pages_);
    pages_->addTab(values_, QStringLiteral("Values"));
    pages_->addTab(targets_, QStringLiteral("Targets"));
    // As wide as its figures need in the font in use, not a fixed count of
    // pixels: a larger desktop font clipped "4.66 kΩ at 20" at 380 px.
    figuresScroll->setMinimumWidth(figures_->minimumSizeHint().width() +
                                   figuresScroll->verticalScrollBar()->sizeHint().width());
    return pages_;
}

void ResponseWindow::AlignCaptions() {
    // One label column for both boxes: the knobs' short captions got the
    // width Qt measured for them, which the X server's font overran
    // ("Treble" ran under its slider), and the fields line up besides.
    std::vector<QLabel*> captions = knobs_->Captions();
    captions.insert(captions.end(), load_->Captions().begin(), load_->Captions().end());
    int width = 0;
    for (const QLabel* label : captions) {
        width = std::max(width, label->sizeHint().width());
    }
    for (QLabel* label : captions) {
        label->setMinimumWidth(width + label->fontMetrics().averageCharWidth());
    }
}

QRect ResponseWindow::AvailableArea() const {
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void ResponseWindow::FitToScreen() {
    const QByteArray geometry = settings_.Geometry();
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        splitter_->restoreState(settings_.Splitter());
        // Qt restores a stored size as it finds it: 10000 x 8000 pixels
        // took 357 MB and put the buttons beyond the screen's edge.
        const QRect available = AvailableArea();
        if (!available.isEmpty() && !isMaximized() && !isFullScreen()) {
            // The frame is not known before the window manager has the
            // window: as for the first size, a tenth of the area is left for
            // it, so the title bar and the buttons stay in view.
            const QSize room = available.size() * 9 / 10;
            resize(this->size().boundedTo(room));
            const QSize outer = this->size() + (available.size() - room) / 2;
            move(std::clamp(x(), available.left(),
                            available.left() + available.width() - outer.width()),
                 std::clamp(y(), available.top(),
                            available.top() + available.height() - outer.height()));
        }
        return;
    }
    ResizeToPreferred();
}

void ResponseWindow::ResizeToPreferred() {
    QSize size = kPreferredSize;
    const QRect available = AvailableArea();
    if (!available.isEmpty()) {
        // The frame the window manager adds is not part of the size asked
        // for; a tenth of the area leaves room for it and for panels.
        size = size.boundedTo(available.size() * 9 / 10).expandedTo(minimumSizeHint());
    }
    resize(size);
    // The panel as wide as it asks, up to half the window: the plot has the
    // rest (with the splitter's first split it got a third at 200 %).
    const QMargins margins = layout()->contentsMargins();
    const int split = size.width() - margins.left() - margins.right() - splitter_->handleWidth();
    const QWidget* panel = splitter_->widget(1);
    const int right = std::max(panel->minimumSizeHint().width(),
                               std::min(panel->sizeHint().width(), split - (size.width() + 1) / 2));
    splitter_->setSizes({split - right, right});
}

void ResponseWindow::hideEvent(QHideEvent* event) {
    SaveChoices();
    settings_.SetLayout(saveGeometry(), splitter_->saveState());
    QWidget::hideEvent(event);
}

} // namespace sorvane::response
