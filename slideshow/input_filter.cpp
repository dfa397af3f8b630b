/*
 * Turns mouse and keyboard events into outcomes without touching any state; the window stores the
 * position on Record and unloads on End.
 */
#include "slideshow/input_filter.h"

#include <cmath>

#include "startup/Mainlum1.h"

namespace lumenfield {

InputOutcome FilterInput(InputEvent event, int32_t saverMode) {
  switch (event) {
    case InputEvent::KeyPress:
    case InputEvent::MouseDown:
      return InputOutcome::End;
    case InputEvent::Click:
    case InputEvent::DblClick:
    case InputEvent::KeyDown:
      break;
  }
  return saverMode == kRun ? InputOutcome::End : InputOutcome::Ignore;
}

InputOutcome FilterMouseMove(int32_t saverMode, int16_t lastX, int16_t lastY, float x, float y) {
  if (saverMode != kRun) return InputOutcome::Ignore;
  bool nothingRecorded = lastX == 0 && lastY == 0;
  // Single precision, as the coordinates come; the test is per axis and strict.
  bool near = std::fabs(static_cast<float>(lastX) - x) < 5.0f &&
              std::fabs(static_cast<float>(lastY) - y) < 5.0f;
  // Each recorded move becomes the new reference, so a slow drift goes on: from 100, a move to 104
  // is recorded and 108 then passes, while 105 straight from 100 ends.
  return nothingRecorded || near ? InputOutcome::Record : InputOutcome::End;
}

}  // namespace lumenfield
