#pragma once
// The program's arguments from the process's whole command line.

#include <string>
#include <string_view>

namespace tk::win32 {

// The command line less the program's name, as Windows delimits it (up to the closing quote
// when it starts with one, else up to the first blank or tab). The rest stays as it was given,
// blanks and tabs included: the program's own rules trim it.
std::string ArgumentsOf(std::string_view commandLine);

}  // namespace tk::win32
