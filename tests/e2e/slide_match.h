#pragma once
// Which built-in slide a screenshot shows, and where text lies over it.

#include <QImage>
#include <QRect>

namespace lumenfield::e2e {

// Mean difference per colour channel (0..255) between the screenshot and slide n (1..15)
// stretched over `placed`, compared in 16-pixel blocks so that the stretching filter does not
// matter; blocks that touch `skip` are left out.
double SlideDistance(const QImage& screen, const QRect& placed, int slide, const QRect& skip);

// The slide that the area shows best; its distance in *distance.
int BestSlide(const QImage& screen, const QRect& placed, const QRect& skip, double* distance);

// The box around the pixels inside `within` that have the text colour where the stretched
// slide is far from it: the text drawn over the picture.
QRect TextOverSlide(const QImage& screen, const QRect& placed, int slide, QRgb text,
                    const QRect& within);

}  // namespace lumenfield::e2e
