// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TForm.h"

#include "Bitmap.h"
#include "ClassicLook.h"
#include "DesignBuilder.h"
#include "DesignParser.h"
#include "MulDiv.h"
#include "sorvane/platform/DesignProperty.h"
#include "sorvane/platform/EDesignError.h"
#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TEdit.h"
#include "sorvane/platform/TMainMenu.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace sorvane::platform {

TForm::TForm() : TComponent(this), clientArea_(new QWidget(this)) {
    GiveClassicLook(*this);
    GiveClassicLook(*clientArea_);
    setCentralWidget(clientArea_);
    clientArea_->setAutoFillBackground(true);
    ApplyColor();
    ApplyFont();
}

TForm::~TForm() = default;

void TForm::ReadDesign(const QString& path) {
    QFile file(path);
    const std::string source = QFileInfo(path).fileName().toStdString();
    if (!file.open(QIODevice::ReadOnly)) {
        throw EDesignError(source, 0, "cannot read the design");
    }
    const QByteArray text = file.readAll();
    ReadDesignText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                   source);
}

void TForm::ReadDesignText(std::string_view text, const std::string& source) {
    const DesignObject root = ParseDesign(text, source);
    if (root.className != ClassName()) {
        throw EDesignError(source, root.line,
                           "the design is of class \"" + root.className + "\", not " + ClassName());
    }
    SetName(QString::fromStdString(root.name));
    for (const DesignProperty& property : root.properties) {
        SetProperty(property);
    }
    loading_ = true;
    try {
        for (const DesignObject& child : root.children) {
            BuildComponent(child, *this, *this, source);
        }
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
    Loaded();
}

TForm::Handler TForm::FindHandler(const std::string& name) const {
    const auto found = handlers_.find(name);
    return found != handlers_.end() ? found->second : Handler();
}

void TForm::RegisterHandler(const std::string& name, Handler handler) {
    handlers_[name] = std::move(handler);
}

TComponent* TForm::FindComponent(const QString& name) const {
    for (const auto& component : components_) {
        if (component->Name() == name) {
            return component.get();
        }
    }
    return nullptr;
}

void TForm::ThrowMissing(const QString& name) const {
    throw core::Exception("The window design has no fitting component \"" + name.toStdString() +
                          "\"");
}

void TForm::AddComponent(std::unique_ptr<TComponent> component) {
    components_.push_back(std::move(component));
}

bool TForm::InsertComponent(TComponent& child) {
    return dynamic_cast<TControl*>(&child) != nullptr ||
           dynamic_cast<TMainMenu*>(&child) != nullptr;
}

void TForm::SetProperty(const DesignProperty& property) {
    const std::string& name = property.Name();
    if (name == "Left") {
        left_ = property.AsInt();
    } else if (name == "Top") {
        top_ = property.AsInt();
    } else if (name == "ClientWidth") {
        clientWidth_ = property.AsInt();
    } else if (name == "ClientHeight") {
        clientHeight_ = property.AsInt();
    } else if (name == "Caption") {
        caption_ = property.AsString();
        setWindowTitle(caption_);
    } else if (name == "Color") {
        color_ = property.AsEnum(ColorFromName);
        ApplyColor();
    } else if (name.starts_with("Font.")) {
        font_.SetProperty(std::string_view(name).substr(5), property);
        ApplyFont();
    } else if (name == "BorderStyle") {
        borderStyle_ = property.AsEnum(BorderStyleFromName);
    } else if (name == "Menu") {
        property.AsIdentifier();
        pendingMenu_ = std::make_unique<DesignProperty>(property);
    } else if (name == "PixelsPerInch") {
        pixelsPerInch_ = property.AsInt();
        if (pixelsPerInch_ <= 0) {
            property.RejectValue();
        }
    } else if (name == "TextHeight") {
        textHeight_ = property.AsInt();
        if (textHeight_ <= 0) {
            property.RejectValue();
        }
    } else if (name == "Icon") {
        const QString source = property.AsString();
        const QImage image = ReadBitmap(source);
        if (image.isNull()) {
            property.Reject("cannot read the picture \"" + source.toStdString() + "\"");
        }
        setWindowIcon(QIcon(QPixmap::fromImage(image)));
    } else {
        property.RejectProperty(ClassName());
    }
}

void TForm::Loaded() {
    if (pendingMenu_) {
        const std::string& menuName = pendingMenu_->AsIdentifier();
        menu_ = dynamic_cast<TMainMenu*>(FindComponent(QString::fromStdString(menuName)));
        if (menu_ == nullptr) {
            pendingMenu_->Reject("no main menu named \"" + menuName + "\"");
        }
        setMenuBar(menu_->MenuBar());
        pendingMenu_.reset();
    }
    ApplyBorderStyle();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        ScaleToDensity(static_cast<int>(std::lround(screen->logicalDotsPerInchY())));
    }
    FitToClientSize();
    move(left_, top_);
}

void TForm::ScaleToDensity(int screenPixelsPerInch) {
    if (screenPixelsPerInch == pixelsPerInch_ || screenPixelsPerInch <= 0) {
        return;
    }
    font_.SetHeight(MulDiv(font_.Height(), screenPixelsPerInch, pixelsPerInch_));
    ApplyFont();
    pixelsPerInch_ = screenPixelsPerInch;
    const int newTextHeight = QFontMetrics(font_.ToQFont()).height();
    if (textHeight_ > 0 && newTextHeight != textHeight_) {
        for (const auto& component : components_) {
            if (auto* control = dynamic_cast<TControl*>(component.get())) {
                control->ChangeScale(newTextHeight, textHeight_);
            }
        }
        clientWidth_ = MulDiv(clientWidth_, newTextHeight, textHeight_);
        clientHeight_ = MulDiv(clientHeight_, newTextHeight, textHeight_);
        textHeight_ = newTextHeight;
    }
    FitToClientSize();
}

void TForm::Close() {
    close();
}

void TForm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && Application != nullptr && Application->MainForm() == this) {
        Application->Terminate();
    }
}

// A window manager that forces a fixed window to another size (a tiling one
// does) leaves area beside the client area and the menu bar; it shows the
// form's colour, as the client area does, rather than the style's grey. At
// the designed size that area is empty and nothing is painted here.
void TForm::paintEvent(QPaintEvent* event) {
    QRegion beyond = event->region();
    beyond -= QRegion(clientArea_->geometry());
    if (const QWidget* menu = menuWidget(); menu != nullptr && menu->isVisible()) {
        beyond -= QRegion(menu->geometry());
    }
    if (!beyond.isEmpty()) {
        QPainter painter(this);
        painter.setClipRegion(beyond);
        painter.fillRect(rect(), clientArea_->palette().color(QPalette::Window));
    }
    QMainWindow::paintEvent(event);
}

// The input field first in tab order has the focus when the window opens.
void TForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    WatchWindowState();
    TEdit* first = nullptr;
    for (const auto& component : components_) {
        auto* edit = dynamic_cast<TEdit*>(component.get());
        if (edit != nullptr && edit->Visible() &&
            (first == nullptr || edit->TabOrder() < first->TabOrder())) {
            first = edit;
        }
    }
    if (first != nullptr) {
        first->SetFocus();
    }
}

void TForm::ApplyColor() {
    QPalette palette = clientArea_->palette();
    palette.setColor(QPalette::Window, ToQColor(color_));
    clientArea_->setPalette(palette);
}

void TForm::ApplyFont() {
    clientArea_->setFont(font_.ToQFont());
}

void TForm::ApplyBorderStyle() {
    if (borderStyle_ != bsToolWindow) {
        return;
    }
    // A close button only; the fixed size comes from FitToClientSize. Qt::Tool
    // would make the window a utility window (_NET_WM_WINDOW_TYPE_UTILITY on
    // X11), which many window managers leave out of the taskbar and Alt+Tab.
    // On the platform the design was made for, the taskbar button belongs to
    // the application, so a tool-window main form is still found there; here
    // the main form is the program's only window and must be found itself.
    // A form created while the application has no main form yet is about to
    // become it (CreateForm).
    const bool mainForm = Application == nullptr || Application->MainForm() == nullptr ||
                          Application->MainForm() == this;
    const Qt::WindowFlags type = mainForm ? Qt::Window : Qt::Tool;
    setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

void TForm::FitToClientSize() {
    clientArea_->setFixedSize(clientWidth_, clientHeight_);
    const int menuHeight = menu_ != nullptr ? menu_->MenuBar()->sizeHint().height() : 0;
    if (borderStyle_ == bsSizeable) {
        resize(clientWidth_, clientHeight_ + menuHeight);
    } else {
        fixedSize_ = QSize(clientWidth_, clientHeight_ + menuHeight);
        fixedSizeReleased_ = false;
        setFixedSize(fixedSize_);
    }
}

// A fixed window offers no maximize button, but a desktop may maximize it
// anyway: Qt's own title bar on Wayland (weston, for one) always has the
// button, and the compositor then requires the window to take the maximized
// size exactly: weston ends the connection with a protocol error ("xdg_surface
// geometry (653 x 356) does not match the configured maximized state") if the
// next frame keeps the fixed size. So the fixed size is lifted as soon as the
// window asks to be maximized, before the compositor's answer is applied; once
// the window is maximized it asks to be restored, and its size is fixed again
// when the compositor has given it back its designed size. Meanwhile the area
// beyond the design shows the form's colour (paintEvent).
void TForm::WatchWindowState() {
    QWindow* window = windowHandle();
    if (watchingWindowState_ || borderStyle_ == bsSizeable || window == nullptr) {
        return;
    }
    watchingWindowState_ = true;
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if ((state & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
            ReleaseFixedSize();
        }
    });
}

void TForm::ReleaseFixedSize() {
    if (fixedSizeReleased_ || borderStyle_ == bsSizeable) {
        return;
    }
    fixedSizeReleased_ = true;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && borderStyle_ != bsSizeable &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
        ReleaseFixedSize();
        QTimer::singleShot(0, this, [this] { showNormal(); });
    }
}

// The size is fixed again only once the window has its designed size back
// from the window system: fixing it earlier would resize the window while the
// compositor still holds it maximized.
void TForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (fixedSizeReleased_ && size() == fixedSize_ &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        fixedSizeReleased_ = false;
        setFixedSize(fixedSize_);
    }
}

} // namespace sorvane::platform
