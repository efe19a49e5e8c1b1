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
    // Converted here to the format the window is painted in: given the
    // palette bitmap, drawImage would convert it on worker threads started for
    // that alone. The copy lives only for the paint, which the backing store
    // keeps; held for the window's life it was 194 kB of resident memory.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_.Picture().convertToFormat(QImage::Format_RGB32));
    }

private:
    const TImage& image_;
};

} // namespace

TImage::TImage(TForm& owner) : TControl(owner, new ImageView(*this, owner.ClientArea())) {}

void TImage::SetProperty(const DesignProperty& property) {
    if (property.Name() == "Picture") {
        pictureSource_ = property.AsString();
        picture_ = ReadBitmap(pictureSource_);
        if (picture_.isNull()) {
            property.Reject("cannot read the picture \"" + pictureSource_.toStdString() + "\"");
        }
        Widget()->update();
    } else {
        TControl::SetProperty(property);
        if (property.Name() == "Hint") {
            Widget()->setAccessibleName(Hint());
        }
    }
}

} // namespace sorvane::platform
