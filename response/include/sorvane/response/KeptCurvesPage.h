// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/session/Session.h"

#include <QWidget>

#include <vector>

class QListWidget;
class QPushButton;

namespace sorvane::response {

// The curves kept to compare: "Keep this curve" adds the curve as set, the
// list names each kept one, "Remove" takes the chosen one off the plot.
class KeptCurvesPage : public QWidget {
    Q_OBJECT

public:
    explicit KeptCurvesPage(QWidget* parent);

    // Lists the kept curves; `canKeep`: a design is shown and there is room.
    void Show(const std::vector<session::KeptCurve>& kept, bool canKeep);
    QPushButton* KeepButton() const { return keep_; }

signals:
    void KeepRequested();
    void RemoveRequested(int index);

private:
    QPushButton* keep_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* remove_ = nullptr;
};

} // namespace sorvane::response
