#pragma once
// The settings file's text, read and changed one entry at a time, every other byte kept.
//
// The text is UTF-8, in lines. A line "[name]" starts a section; a line "key=value" is an
// entry of the section above it; blanks (spaces, tabs) around a line, a name, a key or a value
// do not count, and a value in double quotes is what lies between them. Every other line
// (comments after ";" or "#", blank lines, lines before the first section) is kept as it is.
// Section names and keys compare without regard to the case of ASCII letters, as on Windows.
// When a key comes more than once in sections of the name, the first in the file is the
// entry: the one read, the one a save changes and so the one a message names.

#include <optional>
#include <string>
#include <string_view>

namespace tk::qt {

// Why the bytes are no text of this kind (not UTF-8, or a control character other than tab,
// CR and LF), in words that follow "the file" in a message; null when they are.
std::optional<std::string> NotSettingsText(std::string_view bytes);

// The entry's value, or null when the text has no such entry.
std::optional<std::string> EntryValue(std::string_view text, std::string_view section,
                                      std::string_view key);

// The text with the entry's value replaced; when it has none, with the entry added after the
// last line of the first section of the name, or in a new section at the end. Lines added end
// as the text's first line does (CR LF or LF). The value must be one line.
std::string WithEntryValue(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

}  // namespace tk::qt
