/*
 * Replaces two font names with Liberation faces and passes others through unchanged.
 */
#include "toolkit/x11/faces.h"

namespace tk::x11 {

std::string FaceFor(const std::string& name) {
  if (name == "MS Sans Serif") return "Liberation Sans";
  if (name == "Arial Narrow") return "Liberation Sans Narrow";
  return name;
}

}  // namespace tk::x11
