// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/KeptCurvesPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvane::response {

KeptCurvesPage::KeptCurvesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("keptCurvesPage"));
    auto* layout = new QVBoxLayout(this);
    keep_ = new QPushButton(QStringLiteral("&Keep this curve"), this);
    keep_->setObjectName(QStringLiteral("keepCurve"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("keptCurves"));
    list_->setAccessibleName(QStringLiteral("Kept curves"));
    remove_ = new QPushButton(QStringLiteral("Re&move"), this);
    remove_->setObjectName(QStringLiteral("removeCurve"));
    remove_->setAccessibleDescription(QStringLiteral("Takes the chosen curve off the plot"));
    auto* note = new QLabel(QStringLiteral("Up to %1 curves, kept when the design changes.")
                                .arg(session::Session::kMaxKeptCurves),
                            this);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(keep_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(list_, 1);
    layout->addWidget(note);
    connect(keep_, &QPushButton::clicked, this, &KeptCurvesPage::KeepRequested);
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (list_->currentRow() >= 0) {
            emit RemoveRequested(list_->currentRow());
        }
    });
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { remove_->setEnabled(row >= 0); });
    Show({}, false);
}

void KeptCurvesPage::Show(const std::vector<session::KeptCurve>& kept, bool canKeep) {
    const int row = list_->currentRow();
    list_->clear();
    for (const session::KeptCurve& curve : kept) {
        list_->addItem(QString::fromStdString(curve.label));
    }
    if (list_->count() > 0) {
        list_->setCurrentRow(std::min(std::max(row, 0), list_->count() - 1));
    }
    remove_->setEnabled(list_->currentRow() >= 0);
    keep_->setEnabled(canKeep);
}

} // namespace sorvane::response
