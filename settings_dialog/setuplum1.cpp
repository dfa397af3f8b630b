#include "settings_dialog/setuplum1.h"

namespace lumenfield {

setuplum1::setuplum1(Mainlum1& module) : tk::Form(module.Rt(), "setuplum1"), module_(module) {
  SetBorder(tk::BorderStyle::FixedDialog);
  SetDesignSize(0, 0, 5640, 2355);
  SetDesignCaption("TavrineSaver16");
}

}  // namespace lumenfield
