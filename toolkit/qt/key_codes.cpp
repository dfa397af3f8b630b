/*
 * Translates Qt key and mouse input into the numeric codes that FormWindow passes to a window's
 * event handlers. A key press takes two independent paths: one maps the key itself to a
 * virtual-key code, the other takes the character from the event's text. Modifiers and mouse
 * buttons become bit masks. The functions keep no state, so each result depends on the arguments
 * alone.
 */
#include "toolkit/qt/key_codes.h"

#include "toolkit/form.h"

namespace tk::qt {

namespace {
// Returns -1, not 0, for a key without a keypad code of its own, so that the caller goes on to the
// general table. Keypad 5 gives 0x60 + 5 = 0x65.
int16_t KeypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(0x60 + key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk:
      return 0x6A;
    case Qt::Key_Plus:
      return 0x6B;
    case Qt::Key_Minus:
      return 0x6D;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return 0x6E;
    case Qt::Key_Slash:
      return 0x6F;
    case Qt::Key_Enter:
      return 0x0D;
    default:
      return -1;
  }
}
}  // namespace

// The keypad test must come first, because Qt gives keypad and main keys the same key value and
// only the modifier tells them apart: plus is 0x6B on the keypad but 0xBB elsewhere. Keypad arrows
// and the like get -1 there and find their codes below.
int16_t VirtualKeyOf(const QKeyEvent& event) {
  int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier)
    if (int16_t k = KeypadKey(key); k >= 0) return k;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>('A' + key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>('0' + key - Qt::Key_0);
  // The F keys are consecutive on both sides: F5 gives 0x70 + 4 = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<int16_t>(0x70 + key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, yet it is the same physical key.
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Clear:
      return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return 0x12;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Print:
      return 0x2C;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    case Qt::Key_Help:
      return 0x2F;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return 0x5B;
    case Qt::Key_Super_R:
      return 0x5C;
    case Qt::Key_Menu:
      return 0x5D;
    case Qt::Key_NumLock:
      return 0x90;
    case Qt::Key_ScrollLock:
      return 0x91;
    // The US layout's punctuation keys, unshifted and shifted.
    case Qt::Key_Exclam:
      // Qt names the shifted symbol, so Shift+1 arrives as Key_Exclam and is turned back into the
      // key's unshifted code.
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 0xDE;
    default:
      // FormWindow still reports such a key, with code 0.
      return 0;
  }
}

// Looks only at the first UTF-16 unit of the text: "é" gives 233, while "€" (0x20AC) gives '?'.
// Keys without text, such as arrows, give nullopt, and FormWindow then sends no KeyPress.
std::optional<int16_t> KeyAsciiOf(const QKeyEvent& event) {
  QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  char16_t c = text.at(0).unicode();
  if (c == 0x7F) return std::nullopt;  // Delete produces no character
  return c < 256 ? static_cast<int16_t>(c) : static_cast<int16_t>('?');
}

int16_t ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  int16_t s = 0;
  if (modifiers & Qt::ShiftModifier) s |= kShiftMask;
  if (modifiers & Qt::ControlModifier) s |= kCtrlMask;
  if (modifiers & Qt::AltModifier) s |= kAltMask;
  return s;
}

// The event's modifiers may not yet include the key being pressed, so its own bit is added; OR
// keeps this harmless if it is already set. Shift pressed while Ctrl is held gives 2 | 1 = 3.
int16_t ShiftStateOf(const QKeyEvent& event) {
  int16_t s = ShiftStateOf(event.modifiers());
  switch (event.key()) {
    case Qt::Key_Shift:
      return s | kShiftMask;
    case Qt::Key_Control:
      return s | kCtrlMask;
    case Qt::Key_Alt:
      return s | kAltMask;
    default:
      return s;
  }
}

// Accepts a single button, as FormWindow passes for a press, or the set held during a move: left
// and right together give 3. Other buttons add nothing.
int16_t ButtonsOf(Qt::MouseButtons buttons) {
  int16_t b = 0;
  if (buttons & Qt::LeftButton) b |= kLeftButton;
  if (buttons & Qt::RightButton) b |= kRightButton;
  if (buttons & Qt::MiddleButton) b |= kMiddleButton;
  return b;
}

}  // namespace tk::qt
