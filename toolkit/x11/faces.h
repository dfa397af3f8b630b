#pragma once
// The installed faces that stand in for faces a Linux system lacks.

#include <string>

namespace tk::x11 {

// Same metrics class, shipped by the set-up (fonts-liberation); other names as they are.
std::string FaceFor(const std::string& name);

}  // namespace tk::x11
