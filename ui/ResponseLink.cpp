// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/ui/ResponseLink.h"

#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Exception.h"
#include "sorvane/core/FixedFormatting.h"
#include "sorvane/core/TextDesign.h"
#include "sorvane/platform/ErrorBox.h"
#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TEdit.h"
#include "sorvane/platform/TImage.h"
#include "sorvane/platform/TLabel.h"
#include "sorvane/ui/SorvaneUnit1.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPluginLoader>

#include <array>

namespace sorvane::ui {

namespace {

QStringList& ConfiguredDirectories() {
    static QStringList directories;
    return directories;
}

// The module stays loaded for the rest of the process: the window it made
// and the listeners it added run its code until the main window goes.
ResponseModule* gModule = nullptr;

// Runs a menu command the way the main window's own commands run, so that an
// error reaches the same error box.
void RunCommand(const std::function<void()>& command) {
    if (platform::Application != nullptr) {
        platform::Application->HandleCommand(command);
        return;
    }
    try {
        command();
    } catch (const core::Exception& error) {
        platform::ShowErrorBox(error);
    }
}

} // namespace

ResponseLink::ResponseLink(::sorvane::ui::TSorvane& window) : QObject(&window), window_(window) {
    menu_ = new QMenu(&window);
    openAction_ = menu_->addAction(QStringLiteral("&Frequency response\u2026"));
    openAction_->setShortcut(QKeySequence(QString::fromLatin1(kOpenShortcut)));
    openAction_->setShortcutContext(Qt::WindowShortcut);
    copyAction_ = menu_->addAction(QStringLiteral("&Copy results"));
    // Added to the window, the shortcut works without the menu; the window's
    // menu bar and controls stay as designed.
    window.addAction(openAction_);
    connect(openAction_, &QAction::triggered, this, [this] { Open(); });
    connect(copyAction_, &QAction::triggered, this, [this] { Copy(); });
    connect(menu_, &QMenu::aboutToShow, this,
            [this] { copyAction_->setEnabled(!ResultsText().isEmpty()); });

    // A control created after the picture (the raised bevel around it) lies
    // over most of it and gets the mouse there; what it leaves unhandled
    // reaches the client area, so both are watched.
    image_ = window.Image1->Widget();
    clientArea_ = window.ClientArea();
    image_->installEventFilter(this);
    clientArea_->installEventFilter(this);
}

ResponseLink::~ResponseLink() = default;

QWidget* ResponseLink::OwnerWidget() const {
    return &window_;
}

std::optional<Design> ResponseLink::CurrentDesign() const {
    if (lastDesign_) {
        return lastDesign_;
    }
    // No calculation yet: the value in the input field, if it is one the
    // calculation accepts.
    return core::TryDesignFromText(window_.Edit1->Text().toStdString(), core::DecimalSeparator())
        .design;
}

char ResponseLink::DecimalSeparator() const {
    return core::DecimalSeparator();
}

void ResponseLink::AddListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

void ResponseLink::Report(const CalculationReport& report) {
    if (report.outcome == CalculationReport::Outcome::Calculated && report.design) {
        lastDesign_ = report.design;
    }
    for (const Listener& listener : listeners_) {
        listener(report);
    }
}

QStringList ResponseLink::ModuleDirectories() {
    if (!ConfiguredDirectories().isEmpty()) {
        return ConfiguredDirectories();
    }
    const QString program = QCoreApplication::applicationDirPath();
    return {program, QDir::cleanPath(program + QStringLiteral("/../" SORVANE_MODULE_DIR))};
}

void ResponseLink::SetModuleDirectories(const QStringList& directories) {
    ConfiguredDirectories() = directories;
}

bool ResponseLink::ModuleLoaded() {
    return gModule != nullptr;
}

ResponseModule* ResponseLink::LoadModule() {
    if (gModule != nullptr) {
        return gModule;
    }
    QStringList tried;
    for (const QString& directory : ModuleDirectories()) {
        const QString path = QDir(directory).filePath(QStringLiteral("libsorvane-response.so"));
        if (!QFileInfo::exists(path)) {
            tried.append(path + QStringLiteral(" (no such file)"));
            continue;
        }
        auto* loader = new QPluginLoader(path, this);
        QObject* instance = loader->instance();
        auto* module = qobject_cast<ResponseModule*>(instance);
        if (module == nullptr) {
            // A plugin of another interface loads without an error of its
            // own; Qt's "Unknown error" would say nothing.
            tried.append(path + QStringLiteral(" (") +
                         (instance != nullptr
                              ? QStringLiteral("a Qt plugin, but not Sorvane's response module")
                              : loader->errorString()) +
                         QStringLiteral(")"));
            continue;
        }
        gModule = module;
        return gModule;
    }
    throw core::Exception("The frequency-response window cannot be loaded: " +
                          tried.join(QStringLiteral(", ")).toStdString());
}

QWidget* ResponseLink::OpenResponseWindow() {
    responseWindow_ = LoadModule()->OpenWindow(*this);
    return responseWindow_;
}

void ResponseLink::Open() {
    RunCommand([this] { OpenResponseWindow(); });
}

QString ResponseLink::ResultsText() const {
    const std::array<const platform::TLabel*, core::kElementCount> captions = {
        window_.Label2, window_.Label3, window_.Label4, window_.Label5,
        window_.Label6, window_.Label7, window_.Label8};
    const std::array<const platform::TLabel*, core::kElementCount> values = {
        window_.Label9,  window_.Label10, window_.Label11, window_.Label12,
        window_.Label13, window_.Label14, window_.Label15};
    QString text;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const QString value = values[i]->Caption();
        if (value.isEmpty()) {
            return {};
        }
        // The captions end in ", <unit>".
        const QString caption = captions[i]->Caption();
        const qsizetype comma = caption.lastIndexOf(QStringLiteral(", "));
        const QString name = comma < 0 ? caption : caption.left(comma);
        const QString unit = comma < 0 ? QString() : caption.mid(comma + 2);
        text += name + u'\t' + value + u'\t' + unit + u'\n';
    }
    return text;
}

void ResponseLink::Copy() {
    const QString text = ResultsText();
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

bool ResponseLink::eventFilter(QObject* watched, QEvent* event) {
    // The filter also sees the events of the window's destruction, when the
    // components that own these widgets may be gone already; guarded
    // pointers, not the components, say whether they still stand.
    const auto onImage = [&](QPoint position) {
        if (image_.isNull()) {
            return false;
        }
        return watched == image_.data() ||
               (watched == clientArea_.data() && image_->geometry().contains(position));
    };
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (onImage(menuEvent->pos())) {
            menu_->popup(menuEvent->globalPos());
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        auto* mouseEvent = static_cast<QMouseEvent*>(event);
        if (mouseEvent->button() == Qt::LeftButton && onImage(mouseEvent->position().toPoint())) {
            Open();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sorvane::ui
