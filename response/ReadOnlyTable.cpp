// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/ReadOnlyTable.h"

#include <QHeaderView>
#include <QTableWidget>

namespace sorvane::response {

QTableWidget* MakeReadOnlyTable(const char* name, const QString& accessibleName,
                                const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With Qt's default, Tab moved from cell to cell and came back to the
    // first one forever: the controls after the table were out of reach.
    table->setTabKeyNavigation(false);
    return table;
}

} // namespace sorvane::response
