#pragma once
// The toolkit's texts are UTF-8; Windows' wide calls take UTF-16.

#include <string>
#include <string_view>

namespace tk::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace tk::win32
