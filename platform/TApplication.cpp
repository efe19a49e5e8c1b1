// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TApplication.h"

#include "ApplicationStyle.h"
#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/EAbort.h"
#include "sorvane/core/Exception.h"
#include "sorvane/platform/ErrorBox.h"
#include "sorvane/platform/PlatformStartGuard.h"
#include "sorvane/platform/TFont.h"
#include "sorvane/platform/TForm.h"
#include "sorvane/platform/WindowDestroyedWatch.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>

#include <csignal>
#include <new>

namespace sorvane::platform {

TApplication* Application = nullptr;

namespace {

// The program reads no command line: Qt gets a fixed one.
int gArgumentCount = 1;
char gProgramName[] = "sorvane";
char* gArguments[] = {gProgramName, nullptr};

} // namespace

TApplication::TApplication() {
    if (QCoreApplication::instance() == nullptr) {
        // The window states all its own fonts and colours. Following the
        // desktop would only have Qt load the desktop's platform theme, which
        // on GTK-based desktops starts GTK inside the program and more than
        // doubles the start-up work.
        QGuiApplication::setDesktopSettingsAware(false);
        {
            const sorvane::platform::PlatformStartGuard guard;
            ownApplication_ = std::make_unique<QApplication>(gArgumentCount, gArguments);
        }
        // Before any menu bar is made: QMenuBar asks for the extension
        // button's picture as it is constructed.
        QApplication::setStyle(new ApplicationStyle());
    }
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    if (Application == this) {
        Application = nullptr;
    }
}

void TApplication::Initialize() {
    // Under a file-size limit (ulimit -f) a write past it would end the
    // program with SIGXFSZ, losing the kept curves and the input; ignored,
    // the write fails with EFBIG and the export says so in its box.
    std::signal(SIGXFSZ, SIG_IGN);
    TFont::InstallSubstitutions();
    // The main form decides when the program ends, not the last window closed
    // (an error box may be the last one).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ReadRegionalSettings();
    qApp->installEventFilter(this);
}

void TApplication::SetVersion(const QString& version) {
    QCoreApplication::setApplicationVersion(version);
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form.get();
    }
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    if (mainForm_ == nullptr) {
        return 0;
    }
    mainForm_->show();
    mainForm_->activateWindow();
    sorvane::platform::WindowDestroyedWatch watch(*mainForm_);
    qApp->installNativeEventFilter(&watch);
    const int code = QApplication::exec();
    qApp->removeNativeEventFilter(&watch);
    return code;
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

void TApplication::HandleCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const core::EAbort&) {
    } catch (const core::Exception& error) {
        ShowException(error);
    } catch (const std::bad_alloc&) {
        // What the command held is released by now; a box needs little. Should
        // even that fail, the command is dropped rather than the program.
        try {
            ShowException(core::Exception("Out of memory"));
        } catch (const std::bad_alloc&) {
        }
    } catch (...) {
        ShowException(core::Exception(std::string()));
    }
}

void TApplication::ShowException(const core::Exception& error) {
    ShowErrorBox(error);
}

void TApplication::ReadRegionalSettings() {
    const QString point = QLocale::system().decimalPoint();
    // A decimal point the core cannot use (more than one character, not
    // ASCII, or one the number grammar already reads) falls back to ".".
    const char16_t code = point.size() == 1 ? point[0].unicode() : u'\0';
    const bool usable = code < 0x80 && core::IsUsableDecimalSeparator(static_cast<char>(code));
    core::SetDecimalSeparator(usable ? static_cast<char>(code) : '.');
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::LocaleChange) {
        ReadRegionalSettings();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sorvane::platform
