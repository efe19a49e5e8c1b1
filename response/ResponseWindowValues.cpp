// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's values as edited and its design to the targets: an
// edit is taken (or refused, the field saying why) and analysed everywhere
// at once; a design runs on a thread of its own, and once Design was chosen
// it is asked again whenever the targets or what they are designed for
// change.

#include "sorvane/response/ResponseWindow.h"
#include "sorvane/response/StandardValuesPage.h"
#include "sorvane/response/TargetWorker.h"
#include "sorvane/response/TargetsPage.h"
#include "sorvane/response/ValuesPage.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <stdexcept>

namespace sorvane::response {

void ResponseWindow::ConnectValuesAndTargets() {
    targetWorker_ = new TargetWorker(this);
    targetWorker_->setObjectName(QStringLiteral("targetWorker"));
    connect(values_, &ValuesPage::ValueEdited, this,
            [this](analysis::Element element, double value) {
                Guarded([=, this] { ValueTyped(element, value); });
            });
    connect(values_, &ValuesPage::BackRequested, this, [this] {
        Guarded([this] {
            session_.backToCalculated();
            Refresh();
        });
    });
    connect(targets_, &TargetsPage::TargetsEdited, this,
            [this] { Guarded([this] { TargetsTyped(); }); });
    connect(targets_, &TargetsPage::DesignRequested, this, [this] {
        Guarded([this] {
            designAsked_ = true;
            RequestTargetDesign();
        });
    });
    connect(targets_, &TargetsPage::UseRequested, this,
            [this] { Guarded([this] { UseTargetDesign(); }); });
    connect(targetWorker_, &TargetWorker::Ready, this,
            [this](const session::Session::TargetRequest& request,
                   const analysis::TargetDesign& design) {
                Guarded([&, this] {
                    session_.setTargetDesign(request, design);
                    Refresh();
                });
            });
    connect(targetWorker_, &TargetWorker::Failed, this, [this](const QString& why) {
        targets_->Refuse(QStringLiteral("The design failed: %1").arg(why));
    });
}

void ResponseWindow::ValueTyped(analysis::Element element, double value) {
    try {
        session_.setValue(element, value);
    } catch (const std::invalid_argument& error) {
        // The field says why; the values stay as they were.
        values_->Refuse(element, QString::fromUtf8(error.what()));
        return;
    }
    Refresh();
}

void ResponseWindow::ShowValues() {
    for (QPushButton* button : {netlistButton_, partsButton_, plotButton_}) {
        button->setEnabled(session_.design().has_value() && !session_.waitingDesign());
    }
    UpdateTitle();
    if (session_.design()) {
        values_->Show(session_.edited(), session_.calculatedNetwork());
    } else {
        values_->Clear();
    }
    targets_->SetDesignEnabled(session_.design().has_value());
}

void ResponseWindow::TargetsTyped() {
    try {
        session_.setTargets(targets_->Targets(session_.targets()));
    } catch (const std::invalid_argument& error) {
        targets_->Refuse(QString::fromUtf8(error.what()));
        return;
    }
    targets_->Refuse(QString());
    Refresh();
}

void ResponseWindow::RequestTargetDesign() {
    const std::optional<session::Session::TargetRequest> request = session_.targetRequest();
    if (!request || session_.waitingDesign()) {
        return;
    }
    if (session_.targetDesign() != nullptr) {
        RefreshTargetDesign(); // the last design still answers
        return;
    }
    targets_->ShowWorking();
    targetWorker_->Request(*request);
}

void ResponseWindow::RefreshTargetDesign() {
    if (designAsked_ && session_.targetDesign() == nullptr && session_.design()) {
        RequestTargetDesign();
        return;
    }
    const session::SessionChoices& c = session_.choices();
    targets_->ShowDesign(session_.targetDesign(), c.resistorSeries, c.capacitorSeries);
}

void ResponseWindow::UseTargetDesign() {
    if (!session_.useTargetDesign()) {
        return;
    }
    Refresh();
    pages_->setCurrentWidget(values_);
}

} // namespace sorvane::response
