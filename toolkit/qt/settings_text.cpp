#include "toolkit/qt/settings_text.h"

#include "toolkit/text.h"

namespace tk::qt {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The span [begin, end) of text without the blanks at both ends.
void TrimSpan(std::string_view text, size_t& begin, size_t& end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

struct Found {
  // The entry's value as it stands in the text (quotes included).
  std::optional<std::pair<size_t, size_t>> value;
  // Where a line added to the first section of the name goes: after its last line that is not
  // blank (after the header when it has none).
  std::optional<size_t> sectionEnd;
  std::string_view lineBreak = "\n";
};

// Ends the text's last line, unless it is ended: a CR alone there was half a CR LF.
void EndLastLine(std::string& text, std::string_view lineBreak) {
  if (text.empty() || text.back() == '\n') return;
  text += text.back() == '\r' ? std::string_view("\n") : lineBreak;
}

Found Find(std::string_view text, std::string_view section, std::string_view key) {
  Found found;
  size_t pos = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  if (size_t nl = text.find('\n'); nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r')
    found.lineBreak = "\r\n";
  bool inSection = false;  // in a section of the name
  bool inFirstSection = false;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
    size_t begin = pos, end = nl == std::string_view::npos ? text.size() : nl;
    if (end > begin && text[end - 1] == '\r') --end;
    TrimSpan(text, begin, end);
    pos = next;
    if (begin == end) continue;
    if (text[begin] == '[' && text[end - 1] == ']' && end - begin >= 2) {
      size_t nameBegin = begin + 1, nameEnd = end - 1;
      TrimSpan(text, nameBegin, nameEnd);
      inSection = SameName(text.substr(nameBegin, nameEnd - nameBegin), section);
      inFirstSection = inSection && !found.sectionEnd;
      if (inFirstSection) found.sectionEnd = next;
      continue;
    }
    if (inFirstSection) found.sectionEnd = next;
    if (!inSection || text[begin] == ';' || text[begin] == '#') continue;
    size_t eq = text.substr(begin, end - begin).find('=');  // within the line: linear in all
    if (eq == std::string_view::npos) continue;
    eq += begin;
    size_t keyBegin = begin, keyEnd = eq;
    TrimSpan(text, keyBegin, keyEnd);
    if (!SameName(text.substr(keyBegin, keyEnd - keyBegin), key)) continue;
    size_t valueBegin = eq + 1, valueEnd = end;
    TrimSpan(text, valueBegin, valueEnd);
    found.value = {valueBegin, valueEnd};
    return found;
  }
  return found;
}

}  // namespace

std::optional<std::string> NotSettingsText(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
    return "is UTF-16 text, and only UTF-8 is read";
  for (size_t i = 0; i < bytes.size();) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
      return "holds the control character " + Shown(bytes.substr(i, 1)) + " at byte " +
             std::to_string(i) + ", so it is no text file";
    size_t length = Utf8SequenceLength(bytes.substr(i, 4));
    if (length == 0)
      return "is not UTF-8 text (the byte " + Shown(bytes.substr(i, 1)) + " at byte " +
             std::to_string(i) + " begins no UTF-8 character)";
    i += length;
  }
  return std::nullopt;
}

std::optional<std::string> EntryValue(std::string_view text, std::string_view section,
                                      std::string_view key) {
  Found found = Find(text, section, key);
  if (!found.value) return std::nullopt;
  auto [begin, end] = *found.value;
  if (end - begin >= 2 && text[begin] == '"' && text[end - 1] == '"') ++begin, --end;
  return std::string(text.substr(begin, end - begin));
}

std::string WithEntryValue(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
  Found found = Find(text, section, key);
  std::string out;
  if (found.value) {
    auto [begin, end] = *found.value;
    out.reserve(text.size() + value.size());
    out.append(text.substr(0, begin)).append(value).append(text.substr(end));
    return out;
  }
  std::string entry = std::string(key) + "=" + std::string(value) + std::string(found.lineBreak);
  if (found.sectionEnd) {
    size_t at = *found.sectionEnd;
    out.append(text.substr(0, at));
    EndLastLine(out, found.lineBreak);
    return out.append(entry).append(text.substr(at));
  }
  out = text;
  EndLastLine(out, found.lineBreak);
  // A blank line before a new section, as between the sections a store writes.
  if (!out.empty() && out != kByteOrderMark) out += found.lineBreak;
  return out.append("[").append(section).append("]").append(found.lineBreak).append(entry);
}

}  // namespace tk::qt
