// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QApplication;

namespace sorvane::core {
class Exception;
}

namespace sorvane::platform {

class TForm;

// The application object: the Qt application it runs on, the title, the
// forms it owns, the message loop and the dispatch of commands, which is
// where errors raised by a handler are reported.
class TApplication : public QObject {
public:
    // Runs on the Qt application that already exists (a test's), or creates
    // one that reads no command line, ignores the desktop's settings and has
    // the ApplicationStyle.
    TApplication();
    ~TApplication() override;

    // Font substitutions, the decimal separator of the regional settings and
    // the watch for changes of them.
    void Initialize();

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    const QString& HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& helpFile) { helpFile_ = helpFile; }
    void SetVersion(const QString& version);

    // The hint of the menu item last highlighted.
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& hint) { hint_ = hint; }

    // Creates a form the application owns from then on; the first one
    // created is the main form.
    template <typename Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        AdoptForm(std::move(form));
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until it closes.
    int Run();
    void Terminate();

    // Runs a command (a menu choice): EAbort is dropped silently, any other
    // error is shown in the error box, and the loop goes on.
    void HandleCommand(const std::function<void()>& command);
    void ShowException(const core::Exception& error);

    // Reads the decimal separator from the regional settings.
    static void ReadRegionalSettings();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> ownApplication_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    QString title_;
    QString helpFile_;
    QString hint_;
};

// The one application object of the program, while it exists.
extern TApplication* Application;

} // namespace sorvane::platform
