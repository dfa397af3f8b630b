/*
 * Tells which slide a screenshot shows by comparing it with the embedded JPEGs, and finds text
 * drawn over a slide. Both jobs map a screen pixel back to the slide through SourceOf. BestSlide
 * takes the slide for which SlideDistance is least, while TextOverSlide boxes the pixels that have
 * the text's colour where the slide itself is far from it.
 */
#include "tests/e2e/slide_match.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "assets/embedded.h"
#include "toolkit/picture.h"

namespace lumenfield::e2e {

namespace {

// Slides count from 1. Each is decoded on first use and kept for later calls; at() throws for a
// number out of range.
const tk::Picture& Slide(int n) {
  static std::array<tk::PictureRef, assets::kSlideCount> slides;
  auto& slide = slides.at(static_cast<size_t>(n - 1));
  if (!slide) slide = tk::DecodeJpeg(assets::SlideJpeg(n));
  return *slide;
}

// Where screen pixel (x, y) lands in the slide stretched over `placed`.
QPoint SourceOf(const tk::Picture& p, const QRect& placed, int x, int y) {
  // The half samples at the pixel's centre: with a slide four times as wide as placed, the first
  // column reads source column 2, not 0.
  int sx =
      static_cast<int>((static_cast<double>(x - placed.x()) + 0.5) * p.Width() / placed.width());
  int sy =
      static_cast<int>((static_cast<double>(y - placed.y()) + 0.5) * p.Height() / placed.height());
  return QPoint(std::clamp(sx, 0, p.Width() - 1), std::clamp(sy, 0, p.Height() - 1));
}

std::array<uint8_t, 3> Expected(const tk::Picture& p, const QRect& placed, int x, int y) {
  QPoint s = SourceOf(p, placed, x, y);
  return p.Rgb(s.x(), s.y());
}

// The weights add up to 1000, so white gives exactly 255.
int Luma(int r, int g, int b) { return (299 * r + 587 * g + 114 * b) / 1000; }

// Whether the slide around the point is nowhere near the luma, whatever the filter mixes in.
bool FarAround(const tk::Picture& p, QPoint s, int luma) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      auto c = p.Rgb(std::clamp(s.x() + dx, 0, p.Width() - 1),
                     std::clamp(s.y() + dy, 0, p.Height() - 1));
      if (std::abs(Luma(c[0], c[1], c[2]) - luma) < 90) return false;
    }
  return true;
}

}  // namespace

double SlideDistance(const QImage& screen, const QRect& placed, int slide, const QRect& skip) {
  const tk::Picture& p = Slide(slide);
  QRect area = placed.intersected(screen.rect());
  constexpr int kBlock = 16;
  double total = 0;
  int blocks = 0;
  // Only whole blocks count. bottom() is the last row inside, hence the + 1; a 256 by 192 area
  // gives 16 by 12 blocks.
  for (int by = area.top(); by + kBlock <= area.bottom() + 1; by += kBlock) {
    for (int bx = area.left(); bx + kBlock <= area.right() + 1; bx += kBlock) {
      QRect block(bx, by, kBlock, kBlock);
      // One shared pixel drops the whole block, so a caption can't add to the distance. A null
      // skip intersects nothing.
      if (block.intersects(skip)) continue;
      std::array<double, 3> shown{}, expected{};
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x) {
          QRgb s = screen.pixel(x, y);
          auto e = Expected(p, placed, x, y);
          shown[0] += qRed(s), shown[1] += qGreen(s), shown[2] += qBlue(s);
          expected[0] += e[0], expected[1] += e[1], expected[2] += e[2];
        }
      // Averaging before subtracting lets small scaling differences within a block cancel out.
      for (int c = 0; c < 3; ++c) total += std::abs(shown[c] - expected[c]) / (kBlock * kBlock);
      blocks += 3;
    }
  }
  // With no block compared, infinity keeps the slide from ever winning in BestSlide, which then
  // returns 0.
  return blocks ? total / blocks : std::numeric_limits<double>::infinity();
}

int BestSlide(const QImage& screen, const QRect& placed, const QRect& skip, double* distance) {
  int best = 0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int n = 1; n <= assets::kSlideCount; ++n) {
    double d = SlideDistance(screen, placed, n, skip);
    if (d < bestDistance) best = n, bestDistance = d;
  }
  if (distance) *distance = bestDistance;
  return best;
}

QRect TextOverSlide(const QImage& screen, const QRect& placed, int slide, QRgb text,
                    const QRect& within) {
  const tk::Picture& p = Slide(slide);
  int textLuma = Luma(qRed(text), qGreen(text), qBlue(text));
  QRect box;
  QRect area = within.intersected(placed).intersected(screen.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      QRgb s = screen.pixel(x, y);
      bool textColour = std::abs(qRed(s) - qRed(text)) < 40 &&
                        std::abs(qGreen(s) - qGreen(text)) < 40 &&
                        std::abs(qBlue(s) - qBlue(text)) < 40;
      if (!textColour) continue;
      // White text (luma 255) counts only where the slide's luma is at most 165 all around, black
      // only where it is at least 90.
      if (FarAround(p, SourceOf(p, placed, x, y), textLuma)) box |= QRect(x, y, 1, 1);
    }
  return box;
}

}  // namespace lumenfield::e2e
