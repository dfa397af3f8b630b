#include "toolkit/qt/picture_image.h"

#include <memory>

namespace tk::qt {

const QImage& ImageOf(const Picture& picture) {
  if (!picture.backendCache) {
    // A read-only QImage over the RGBX bytes; Qt reads that format directly when it draws.
    auto image = std::make_shared<QImage>(picture.Rgbx(), picture.Width(), picture.Height(),
                                          static_cast<qsizetype>(picture.Width()) * 4,
                                          QImage::Format_RGBX8888);
    picture.backendCache = image;
  }
  return *static_cast<const QImage*>(picture.backendCache.get());
}

}  // namespace tk::qt
