#pragma once
// The slideshow window.

#include "startup/Mainlum1.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace lumenfield {

class codelum1 : public tk::Form {
 public:
  explicit codelum1(Mainlum1& module);

 private:
  Mainlum1& module_;
};

}  // namespace lumenfield
