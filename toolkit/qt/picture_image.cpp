#include "toolkit/qt/picture_image.h"

#include <memory>

namespace tk::qt {

const QImage& ImageOf(const Picture& picture) {
  if (!picture.backendCache) {
    // A read-only QImage over the picture's own bytes (B, G, R, 0xFF: Qt's RGB32), no copy.
    auto image =
        std::make_shared<QImage>(picture.Bgrx(), picture.Width(), picture.Height(),
                                 static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_RGB32);
    picture.backendCache = image;
  }
  return *static_cast<const QImage*>(picture.backendCache.get());
}

}  // namespace tk::qt
