#pragma once
// Qt's keys and modifiers as the toolkit's key events report them.

#include <QKeyEvent>
#include <cstdint>
#include <optional>

namespace tk::qt {

// The Windows virtual-key code of a key (0 for a key that has none).
int16_t VirtualKeyOf(const QKeyEvent& event);
// The character a key press produces, as an 8-bit code ('?' outside Latin-1), if any.
std::optional<int16_t> KeyAsciiOf(const QKeyEvent& event);
// Shift 1, Ctrl 2, Alt 4.
int16_t ShiftStateOf(Qt::KeyboardModifiers modifiers);
// The same for a key event; a modifier key going down counts itself, as on Windows.
int16_t ShiftStateOf(const QKeyEvent& event);
// Left 1, right 2, middle 4.
int16_t ButtonsOf(Qt::MouseButtons buttons);

}  // namespace tk::qt
