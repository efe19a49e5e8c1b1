// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/ui/ResponseHost.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPluginLoader;

namespace sorvane::ui {
class TSorvane;
}

namespace sorvane::ui {

// The main window's side of the frequency-response window: the context menu
// of the schematic ("Frequency response…", "Copy results"), the double-click
// on it and the keyboard shortcut, none of which adds a control or a pixel to
// the window; the loading of the module on first use; and the host the
// module talks to (see ResponseHost.h for the data path).
class ResponseLink : public QObject, public ResponseHost {
public:
    explicit ResponseLink(::sorvane::ui::TSorvane& window);
    ~ResponseLink() override;

    // The shortcut that opens the response window from the main window.
    static constexpr const char* kOpenShortcut = "Ctrl+R";

    QWidget* OwnerWidget() const override;
    std::optional<Design> CurrentDesign() const override;
    char DecimalSeparator() const override;
    void AddListener(Listener listener) override;
    void CopyResults() override { Copy(); }

    // Called by the main window after each press of Calculate!.
    void Report(const CalculationReport& report);

    QMenu* ContextMenu() const { return menu_; }
    QAction* OpenAction() const { return openAction_; }
    QAction* CopyAction() const { return copyAction_; }

    // Loads the module when first asked and opens or raises its window.
    // Raises core::Exception when the module cannot be loaded.
    QWidget* OpenResponseWindow();
    // The seven results with the captions and units the window shows them
    // with: one "caption<TAB>value<TAB>unit" line each; empty without results.
    QString ResultsText() const;

    // Where the module is looked for: next to the program file, then in the
    // installed library folder. A test program lives elsewhere and names the
    // build folder instead.
    static QStringList ModuleDirectories();
    static void SetModuleDirectories(const QStringList& directories);
    // True once the module is loaded into this process.
    static bool ModuleLoaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open();
    void Copy();
    ResponseModule* LoadModule();

    ::sorvane::ui::TSorvane& window_;
    QMenu* menu_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    std::optional<Design> lastDesign_;
    std::vector<Listener> listeners_;
    QPointer<QWidget> responseWindow_;
    QPointer<QWidget> image_;
    QPointer<QWidget> clientArea_;
};

} // namespace sorvane::ui
