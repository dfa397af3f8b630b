/*
 * Cuts the leading program name, quoted or bare, off a command line and returns the rest.
 */
#include "toolkit/win32/command_line.h"

namespace tk::win32 {

std::string ArgumentsOf(std::string_view commandLine) {
  size_t end;
  if (!commandLine.empty() && commandLine.front() == '"') {
    size_t close = commandLine.find('"', 1);
    // Without a closing quote the whole line counts as the name.
    end = close == std::string_view::npos ? commandLine.size() : close + 1;
  } else {
    end = commandLine.find_first_of(" \t");
    if (end == std::string_view::npos) end = commandLine.size();
  }
  return std::string(commandLine.substr(end));
}

}  // namespace tk::win32
