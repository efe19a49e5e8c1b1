// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/session/Session.h"

#include <QWidget>

#include <optional>

class QLabel;
class QTableWidget;

namespace sorvane::response {

class AnnouncedLabel;

// "Which part matters": each part's share of the spread the tolerances give
// and its sensitivity, the part that matters most first, and the advice on
// which part to buy tighter and what that brings.
class PartsThatMatterPage : public QWidget {
public:
    // `tolerances`: the controls of the parts' tolerances, shown above the
    // table whose shares they decide.
    PartsThatMatterPage(char separator, QWidget* tolerances, QWidget* parent);

    // `conditions`: for the catalogue letter beside a pot taper's row.
    void Show(const session::Session::SensitivityResult& parts,
              const analysis::Conditions& conditions);
    void Clear();
    // The widths of the band and the worst case as drawn; none for one not
    // shown.
    void ShowWidths(std::optional<double> band90Db, std::optional<double> worstCaseDb);

private:
    char separator_;
    QLabel* widths_ = nullptr;
    QTableWidget* table_ = nullptr;
    AnnouncedLabel* advice_ = nullptr;
};

} // namespace sorvane::response
