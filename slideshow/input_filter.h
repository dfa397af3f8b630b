#pragma once
// Which input ends the slideshow, apart from any window. The window turns End into its unload.

#include <cstdint>

namespace lumenfield {

enum class InputOutcome { Ignore, Record, End };

// The events that end the saver without looking at their arguments.
enum class InputEvent { Click, DblClick, KeyDown, KeyPress, MouseDown };

// Click, double click and key down end Run only; a character key and a button press end every
// mode (a Preview ends on them).
InputOutcome FilterInput(InputEvent event, int32_t saverMode);

// A mouse move in Run: with nothing recorded yet (lastX = lastY = 0), or within 5 twips of the
// recorded position in both x and y, it records itself; otherwise it ends the saver. Outside Run
// it is ignored.
InputOutcome FilterMouseMove(int32_t saverMode, int16_t lastX, int16_t lastY, float x, float y);

}  // namespace lumenfield
