#pragma once
// X keys, buttons and modifiers as the toolkit's events report them.

#include <cstdint>
#include <optional>

namespace tk::x11 {

// The Windows virtual-key code of a keysym (0 for a key that has none).
int16_t VirtualKeyOf(unsigned long keysym);
// The character a key press produces (Latin-1 text from XLookupString), as an 8-bit code.
std::optional<int16_t> KeyAsciiOf(const char* text, int length);
// Shift 1, Ctrl 2, Alt 4 from an event's state; a modifier key going down counts itself.
int16_t ShiftStateOf(unsigned int state, unsigned long keysym = 0);
// Left 1, right 2, middle 4 held, from an event's state.
int16_t ButtonsHeld(unsigned int state);
// Left 1, right 2, middle 4 for an X button number; 0 for wheels and others.
int16_t ButtonOf(unsigned int button);

}  // namespace tk::x11
