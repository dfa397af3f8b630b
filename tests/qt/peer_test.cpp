// The window's widgets follow the model, and what the window paints.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "tests/qt/qt_world.h"
#include "tests/qt/test_form.h"

namespace lumenfield::testing {
namespace {

// Each call renders the widget anew, so it shows a change made just before; tests that read
// several pixels keep one grabbed image instead.
QRgb PixelAt(QWidget* w, int x, int y) { return w->grab().toImage().pixel(x, y); }

TEST(QtPeer, ReplaysTheStoredStateAndFollowsChanges) {
  QtWorld world;
  TestForm f(world.rt, tk::BorderStyle::FixedDialog);
  // Everything checked up to Show was set in the TestForm constructor, so it must reach the
  // widgets from the model's stored values, in pixels again: X(300) comes back as 300.
  f.Load();
  tk::qt::QtFormPeer& peer = PeerOf(f);
  QWidget* window = peer.Window();
  EXPECT_EQ(window->windowTitle(), "Test window");
  EXPECT_EQ(window->geometry(), QRect(10, 20, 300, 200));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(f.hWnd(), static_cast<int32_t>(window->winId()));
  auto* text = static_cast<QLineEdit*>(peer.WidgetOf(f.text));
  auto* ok = static_cast<QPushButton*>(peer.WidgetOf(f.ok));
  QWidget* frame = peer.WidgetOf(f.frame);
  // The casts above are unchecked and WidgetOf can give null, as it does for the caption, so stop
  // here before anything is dereferenced.
  ASSERT_TRUE(text && ok && frame);
  EXPECT_EQ(text->text(), "12");
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_EQ(frame->geometry(), QRect(120, 120, 100, 60));
  EXPECT_EQ(ok->geometry(), QRect(220, 10, 40, 25));
  EXPECT_EQ(peer.WidgetOf(f.caption), nullptr);  // windowless

  // Qt reports a child of a hidden window as not visible whatever its own setting, so the
  // isVisible checks on frame and box below mean something only once the window is shown.
  f.Show();
  EXPECT_TRUE(window->isVisible());
  f.SetCaption("Other");
  f.Move(f.X(5), f.Y(6), f.X(320), f.Y(210));
  f.text.SetText("30");
  f.text.SetFont(tk::Font{"MS Sans Serif", 13.5, 700});
  f.ok.SetCaption("Fine");
  f.ok.SetEnabled(false);
  f.frame.SetVisible(false);
  f.box.SetVisible(false);
  EXPECT_EQ(window->windowTitle(), "Other");
  EXPECT_EQ(window->geometry(), QRect(5, 6, 320, 210));
  EXPECT_EQ(text->text(), "30");
  EXPECT_EQ(text->font().family(), "Liberation Sans");
  EXPECT_DOUBLE_EQ(text->font().pointSizeF(), 13.5);
  EXPECT_EQ(text->font().weight(), QFont::Bold);
  EXPECT_EQ(ok->text(), "Fine");
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_FALSE(frame->isVisible());
  EXPECT_FALSE(peer.WidgetOf(f.box)->isVisible());
  // The window's state as the model sees it came back unchanged from Qt.
  EXPECT_EQ(f.Width(), f.X(320));
}

TEST(QtPeer, OnlyASizeFromOutsideComesBackAsAResize) {
  QtWorld world;
  TestForm f(world.rt);
  f.Show();
  QWidget* window = PeerOf(f).Window();
  // Showing the form raises Form_Resize once, so the counts below start from 1.
  EXPECT_EQ(f.resizes, 1);
  f.Move(0, 0, f.X(400), f.Y(300));  // ours: Qt's report of it is no news
  EXPECT_EQ(f.resizes, 2);
  EXPECT_EQ(window->size(), QSize(400, 300));
  // This goes to the Qt widget directly, past the model, which has to take over the new size and
  // raise exactly one more event.
  window->resize(500, 350);  // as a window manager or a host would
  EXPECT_EQ(f.resizes, 3);
  EXPECT_EQ(f.Width(), f.X(500));
  EXPECT_EQ(f.Height(), f.Y(350));
  // A move from outside updates the stored position in twips but leaves the resize count at 3.
  window->move(7, 8);
  EXPECT_EQ(f.Left(), f.X(7));
  EXPECT_EQ(f.resizes, 3);
}

TEST(QtPeer, TypingStoresTheTextAndFocusStartsAtTheLowestTabIndex) {
  QtWorld world;
  TestForm f(world.rt);
  f.Show();
  auto* text = static_cast<QLineEdit*>(PeerOf(f).WidgetOf(f.text));
  // The text box has tab index 1 and the button 2, so the text box comes first.
  EXPECT_EQ(PeerOf(f).Window()->focusWidget(), text);
  // With the old text selected, typing replaces it; otherwise the "12" from the constructor would
  // remain beside the "45".
  text->selectAll();
  QTest::keyClicks(text, "45");
  EXPECT_EQ(f.text.Text(), "45");
}

TEST(QtPeer, MeasuresTextInTheReplacementFace) {
  QtWorld world;
  struct Cases {
    tk::Font font;
    const char* face;
  } cases[] = {{{"MS Sans Serif", 9.75, 400}, "Liberation Sans"},
               {{"MS Sans Serif", 12, 700}, "Liberation Sans"},
               {{"Arial Narrow", 8.25, 400}, "Liberation Sans Narrow"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.face);
    QFont q = tk::qt::ToQFont(c.font);
    EXPECT_EQ(QFontInfo(q).family(), c.face);  // installed, not a fallback
    QString text = "Lumenfield - Ketho, Zazovode";
    tk::SizeF s = world.platform.MeasureText(c.font, text.toStdString());
    QFontMetricsF m(q);
    // The width is rounded up to a whole pixel before it becomes twips: an advance of 150.2 pixels
    // counts as 151 * tx(). Rounding after the conversion would give another number.
    EXPECT_EQ(s.width, std::ceil(m.horizontalAdvance(text)) * world.tx());
    EXPECT_EQ(s.height, std::ceil(m.height()) * world.ty());
    EXPECT_GT(world.platform.MeasureText(c.font, text.toStdString() + " and more").width, s.width);
  }
  // A label that follows its text takes that size.
  TestForm f(world.rt);
  f.caption.SetFont({"MS Sans Serif", 9.75, 400});
  f.caption.SetAutoSize(true);
  // The caption is set last, after font and auto-size, so the label has to measure again when only
  // its text changes.
  f.caption.SetCaption("Lumenfield - Ketho, Zazovode");
  EXPECT_EQ(f.caption.Width(),
            world.platform.MeasureText(f.caption.GetFont(), f.caption.Caption()).width);
}

TEST(QtPaint, TheFirstControlIsOnTopAndTheBackColourFillsTheRest) {
  QtWorld world;
  TestForm f(world.rt);
  f.Show();
  QImage img = PeerOf(f).Window()->grab().toImage();
  // The label covers x 20 to 59 and y 20 to 29, the picture x 10 to 109 and y 10 to 59. So (25,
  // 25) lies in both, (80, 40) only in the picture and (5, 5) in neither.
  EXPECT_EQ(img.pixel(25, 25), qRgb(255, 0, 0));  // the label over the picture
  EXPECT_EQ(img.pixel(80, 40), qRgb(0, 255, 0));  // the picture alone
  EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 0));      // the window's back colour
  f.caption.SetVisible(false);
  EXPECT_EQ(PixelAt(PeerOf(f).Window(), 25, 25), qRgb(0, 255, 0));
}

TEST(QtPaint, AStretchedImageFillsItsRectangleExactly) {
  QtWorld world;
  TestForm f(world.rt);
  f.caption.SetVisible(false);
  // Odd sizes, as the 799 x 599 slides are, stretched unevenly to 100 x 50.
  f.picture.SetPicture(SolidPicture(799, 599, 0x3366CC));
  f.Show();
  QImage img = PeerOf(f).Window()->grab().toImage();
  QRgb blue = qRgb(0x33, 0x66, 0xCC), black = qRgb(0, 0, 0);
  // The corners of the rectangle: it starts at (10, 10) and is 100 x 50, so its last pixel is (10
  // + 100 - 1, 10 + 50 - 1) = (109, 59).
  for (QPoint p : {QPoint(10, 10), QPoint(109, 10), QPoint(10, 59), QPoint(109, 59)})
    EXPECT_EQ(img.pixel(p), blue) << p.x() << "," << p.y();
  // One pixel beyond each edge must still be the back colour, so a rectangle rounded one pixel too
  // large fails here, and one too small fails above.
  for (QPoint p : {QPoint(9, 10), QPoint(110, 10), QPoint(10, 9), QPoint(10, 60)})
    EXPECT_EQ(img.pixel(p), black) << p.x() << "," << p.y();
}

TEST(QtPaint, APictureBoxDrawsUnscaledFromItsCornerAndNeverGrows) {
  QtWorld world;
  TestForm f(world.rt);
  f.Show();
  QWidget* box = PeerOf(f).WidgetOf(f.box);
  // The picture is larger than the 81 x 63 box both ways, so growing or scaling to fit would show.
  f.box.SetPicture(GradientPicture(105, 79));
  EXPECT_EQ(box->size(), QSize(81, 63));
  QImage img = box->grab().toImage();
  ASSERT_EQ(img.size(), QSize(81, 63));
  // The gradient encodes its own coordinates, so the last pixel of the box must be (80, 62, 77); a
  // picture shrunk to fit would have values near (104, 78, 77) there.
  for (QPoint p : {QPoint(0, 0), QPoint(40, 30), QPoint(80, 62)})
    EXPECT_EQ(img.pixel(p), qRgb(p.x(), p.y(), 77)) << p.x() << "," << p.y();
}

}  // namespace
}  // namespace lumenfield::testing
