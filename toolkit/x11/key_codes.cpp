/*
 * Turns X key and mouse data into Windows-style values: keysyms into virtual-key codes, modifier
 * and button masks into the toolkit's flags. The functions keep no state and do not depend on each
 * other's results. An unmapped key or button gives 0, while text without a usable character gives
 * no value at all.
 */
#include "toolkit/x11/key_codes.h"

#include "toolkit/form.h"
// X last: its macros would clash with anything included after it.
#include <X11/X.h>
#include <X11/keysym.h>

namespace tk::x11 {

int16_t VirtualKeyOf(unsigned long k) {
  // Keypad digits have codes of their own: keypad 5 gives 0x65, the 5 of the main row 0x35.
  if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<int16_t>(0x60 + (k - XK_KP_0));
  // A virtual key names the key and not the character, so both letter cases give the capital's
  // code: c and C are both 0x43.
  if (k >= XK_a && k <= XK_z) return static_cast<int16_t>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<int16_t>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<int16_t>('0' + (k - XK_0));
  // These keysyms are consecutive, so F5 gives 0x70 + 4 = 0x74.
  if (k >= XK_F1 && k <= XK_F24) return static_cast<int16_t>(0x70 + (k - XK_F1));
  switch (k) {
    case XK_BackSpace:
      return 0x08;
    case XK_Tab:
    // X commonly reports Shift+Tab as this keysym; the shift itself is told by ShiftStateOf.
    case XK_ISO_Left_Tab:
      return 0x09;
    case XK_Clear:
      return 0x0C;
    case XK_Return:
    case XK_KP_Enter:
      return 0x0D;
    case XK_Shift_L:
    case XK_Shift_R:
      return 0x10;
    case XK_Control_L:
    case XK_Control_R:
      return 0x11;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_ISO_Level3_Shift:
      return 0x12;
    case XK_Pause:
      return 0x13;
    case XK_Caps_Lock:
      return 0x14;
    case XK_Escape:
      return 0x1B;
    case XK_space:
      return 0x20;
    case XK_Prior:
    // The KP_ navigation keysyms come from the keypad without Num Lock and share the codes of the
    // separate keys.
    case XK_KP_Prior:
      return 0x21;
    case XK_Next:
    case XK_KP_Next:
      return 0x22;
    case XK_End:
    case XK_KP_End:
      return 0x23;
    case XK_Home:
    case XK_KP_Home:
      return 0x24;
    case XK_Left:
    case XK_KP_Left:
      return 0x25;
    case XK_Up:
    case XK_KP_Up:
      return 0x26;
    case XK_Right:
    case XK_KP_Right:
      return 0x27;
    case XK_Down:
    case XK_KP_Down:
      return 0x28;
    case XK_Print:
      return 0x2C;
    case XK_Insert:
    case XK_KP_Insert:
      return 0x2D;
    case XK_Delete:
    case XK_KP_Delete:
      return 0x2E;
    case XK_Help:
      return 0x2F;
    case XK_Super_L:
    case XK_Meta_L:
      return 0x5B;
    case XK_Super_R:
    case XK_Meta_R:
      return 0x5C;
    case XK_Menu:
      return 0x5D;
    case XK_KP_Multiply:
      return 0x6A;
    case XK_KP_Add:
      return 0x6B;
    case XK_KP_Subtract:
      return 0x6D;
    case XK_KP_Decimal:
    case XK_KP_Separator:
      return 0x6E;
    case XK_KP_Divide:
      return 0x6F;
    case XK_Num_Lock:
      return 0x90;
    case XK_Scroll_Lock:
      return 0x91;
    // The US layout's punctuation keys, unshifted and shifted.
    case XK_exclam:
      // A shifted digit key still reports its digit, so the exclamation mark gives the code of 1.
      return '1';
    case XK_at:
      return '2';
    case XK_numbersign:
      return '3';
    case XK_dollar:
      return '4';
    case XK_percent:
      return '5';
    case XK_asciicircum:
      return '6';
    case XK_ampersand:
      return '7';
    case XK_asterisk:
      return '8';
    case XK_parenleft:
      return '9';
    case XK_parenright:
      return '0';
    case XK_semicolon:
    case XK_colon:
      return 0xBA;
    case XK_equal:
    case XK_plus:
      return 0xBB;
    case XK_comma:
    case XK_less:
      return 0xBC;
    case XK_minus:
    case XK_underscore:
      return 0xBD;
    case XK_period:
    case XK_greater:
      return 0xBE;
    case XK_slash:
    case XK_question:
      return 0xBF;
    case XK_grave:
    case XK_asciitilde:
      return 0xC0;
    case XK_bracketleft:
    case XK_braceleft:
      return 0xDB;
    case XK_backslash:
    case XK_bar:
      return 0xDC;
    case XK_bracketright:
    case XK_braceright:
      return 0xDD;
    case XK_apostrophe:
    case XK_quotedbl:
      return 0xDE;
    default:
      // Keysyms outside the table, such as accented letters, have no code here.
      return 0;
  }
}

std::optional<int16_t> KeyAsciiOf(const char* text, int length) {
  // No text differs from a zero byte, which is returned as the value 0.
  if (length <= 0) return std::nullopt;
  // Through unsigned char, bytes from 0x80 up stay positive: 0xE9 gives 233, not -23.
  auto c = static_cast<unsigned char>(text[0]);
  if (c == 0x7F) return std::nullopt;  // Delete produces no character
  return static_cast<int16_t>(c);
}

int16_t ShiftStateOf(unsigned int state, unsigned long keysym) {
  int16_t s = 0;
  if (state & ShiftMask) s |= kShiftMask;
  if (state & ControlMask) s |= kCtrlMask;
  if (state & Mod1Mask) s |= kAltMask;
  // X reports the modifiers as they were before the event, so pressing Shift alone arrives without
  // ShiftMask. The key's own flag is added here, on its release as well as its press.
  switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
      return s | kShiftMask;
    case XK_Control_L:
    case XK_Control_R:
      return s | kCtrlMask;
    case XK_Alt_L:
    case XK_Alt_R:
      return s | kAltMask;
    default:
      return s;
  }
}

int16_t ButtonsHeld(unsigned int state) {
  int16_t b = 0;
  // The state is again that before the event: a press does not yet show its own button, a release
  // still does. X counts the middle button as 2 and the right as 3.
  if (state & Button1Mask) b |= kLeftButton;
  if (state & Button3Mask) b |= kRightButton;
  if (state & Button2Mask) b |= kMiddleButton;
  return b;
}

int16_t ButtonOf(unsigned int button) {
  switch (button) {
    case Button1:
      return kLeftButton;
    case Button2:
      return kMiddleButton;
    case Button3:
      return kRightButton;
    default:
      // Other buttons, such as 4 and 5 that X uses for the wheel, are no mouse button here.
      return 0;
  }
}

}  // namespace tk::x11
