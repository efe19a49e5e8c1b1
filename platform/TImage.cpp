#include "platform/TImage.h"

#include "platform/Bitmap.h"
#include "platform/DesignProperty.h"
#include "platform/TForm.h"

#include <QPainter>

namespace platform {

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

} // namespace platform
