// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TImage.h"

#include "Bitmap.h"
#include "sorvane/platform/DesignProperty.h"
#include "sorvane/platform/TForm.h"

#include <QPainter>

namespace sorvane::platform {

namespace {

class ImageView : public QWidget {
public:
    ImageView(const TImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_.Picture());
    }

private:
    const TImage& image_;
};

} // namespace

TImage::TImage(TForm& owner) : TControl(owner, new ImageView(*this, owner.ClientArea())) {}

void TImage::SetProperty(const DesignProperty& property) {
    if (property.Name() == "Picture") {
        pictureSource_ = property.AsString();
        const QImage bitmap = ReadBitmap(pictureSource_);
        if (bitmap.isNull()) {
            property.Reject("cannot read the picture \"" + pictureSource_.toStdString() + "\"");
        }
        // Converted once to the format the window is painted in: drawn as a
        // palette bitmap, every paint would convert it again (on worker
        // threads started for that alone).
        picture_ = bitmap.convertToFormat(QImage::Format_RGB32);
        Widget()->update();
    } else {
        TControl::SetProperty(property);
        if (property.Name() == "Hint") {
            Widget()->setAccessibleName(Hint());
        }
    }
}

} // namespace sorvane::platform
