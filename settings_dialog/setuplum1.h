#pragma once
// The settings dialog.

#include "startup/Mainlum1.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace lumenfield {

class setuplum1 : public tk::Form {
 public:
  explicit setuplum1(Mainlum1& module);

 private:
  Mainlum1& module_;
};

}  // namespace lumenfield
