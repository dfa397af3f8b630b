#include "slideshow/codelum1.h"

namespace lumenfield {

codelum1::codelum1(Mainlum1& module) : tk::Form(module.Rt(), "codelum1"), module_(module) {
  SetBorder(tk::BorderStyle::None);
  SetBackColor(tk::kBlack);
  SetDesignSize(2010, 0, 4815, 2235);
}

}  // namespace lumenfield
