/*
 * Reads and writes text settings under the current user's registry key, with a path built from the
 * root, the application and the section. A read opens the key, asks for the value's type and size,
 * then fetches it into a buffer of that size; a missing key or value yields the caller's default.
 * A write creates the key where needed. Other failures become a RuntimeError that names the
 * setting, the full key and the system's reason. No handle stays open between calls.
 */
#include "toolkit/win32/registry_store.h"

#include <windows.h>

#include <vector>

#include "toolkit/error.h"
#include "toolkit/win32/wide.h"

namespace tk::win32 {

namespace {

// The type number is the index, so the table must keep the numeric order: 4 gives REG_DWORD, while
// 12 is past the end and gives "type 12".
std::string TypeName(DWORD type) {
  static const char* const names[] = {"REG_NONE",
                                      "REG_SZ",
                                      "REG_EXPAND_SZ",
                                      "REG_BINARY",
                                      "REG_DWORD",
                                      "REG_DWORD_BIG_ENDIAN",
                                      "REG_LINK",
                                      "REG_MULTI_SZ",
                                      "REG_RESOURCE_LIST",
                                      "REG_FULL_RESOURCE_DESCRIPTOR",
                                      "REG_RESOURCE_REQUIREMENTS_LIST",
                                      "REG_QWORD"};
  if (type < sizeof names / sizeof names[0]) return names[type];
  return "type " + std::to_string(type);
}

std::string SystemMessage(LONG code) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast of the
  // pointer's own address and the LocalFree below. Inserts are ignored because no arguments are
  // passed for them.
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n ? Narrow(std::wstring_view(text, n)) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  // System messages tend to end in a full stop and a line break; callers add their own full stop,
  // so "Access is denied.\r\n" becomes "Access is denied".
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.'))
    out.pop_back();
  return out;
}

// Closes the registry key on every way out, including the throws in GetSetting and SaveSetting.
class Key {
 public:
  Key() = default;
  ~Key() {
    if (h_) RegCloseKey(h_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // Gives out the address without closing a key already held, so use it for one open per object.
  HKEY* put() { return &h_; }
  HKEY get() const { return h_; }

 private:
  HKEY h_ = nullptr;
};

}  // namespace

std::string RegistryStore::KeyName(std::string_view app, std::string_view section) const {
  return "HKEY_CURRENT_USER\\" + root_ + "\\" + std::string(app) + "\\" + std::string(section);
}

std::string RegistryStore::Where(std::string_view app) const {
  return "the registry under HKEY_CURRENT_USER\\" + root_ + "\\" + std::string(app);
}

std::string RegistryStore::GetSetting(std::string_view app, std::string_view section,
                                      std::string_view key, std::string_view defaultValue) {
  std::wstring path = Widen(root_ + "\\" + std::string(app) + "\\" + std::string(section));
  std::wstring name = Widen(key);
  Key k;
  LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, k.put());
  if (rc == ERROR_FILE_NOT_FOUND) return std::string(defaultValue);
  if (rc != ERROR_SUCCESS)
    throw RuntimeError("The setting " + std::string(key) + " cannot be read from " +
                       KeyName(app, section) + ": " + SystemMessage(rc) + ".");
  DWORD type = REG_NONE, bytes = 0;
  // No buffer yet: this call only fetches the type and the size in bytes.
  rc = RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, nullptr, &bytes);
  std::vector<wchar_t> data;
  // The checks at the top serve both the size query and the read. The first pass finds data empty
  // and reads; the second finds it filled and leaves. As type and result are checked again after
  // the read, a value removed or replaced in between is noticed too.
  for (;;) {
    if (rc == ERROR_FILE_NOT_FOUND) return std::string(defaultValue);
    if (rc != ERROR_SUCCESS)
      throw RuntimeError("The setting " + std::string(key) + " cannot be read from " +
                         KeyName(app, section) + ": " + SystemMessage(rc) + ".");
    if (type != REG_SZ)
      throw RuntimeError("The setting " + std::string(key) + " in " + KeyName(app, section) +
                         " is stored as " + TypeName(type) +
                         ", not as text (REG_SZ). Remove it, or store it as text.");
    if (!data.empty()) break;
    // One more character than asked for, so that a text without its final zero ends in one.
    data.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    // The spare character isn't offered to the call, so it stays zero. "abc" stored without its
    // zero is 6 bytes: the buffer has 4 characters and 6 bytes are offered.
    bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
    rc = RegQueryValueExW(k.get(), name.c_str(), nullptr, &type,
                          reinterpret_cast<BYTE*>(data.data()), &bytes);
    if (rc == ERROR_MORE_DATA) {  // it grew meanwhile: bytes now says by how much
      // An empty buffer sends the loop round again, and the next one is sized from the new value
      // of bytes.
      data.clear();
      rc = ERROR_SUCCESS;
    }
  }
  // Stored texts may or may not end in a zero; the text ends at the first one.
  return Narrow(std::wstring(data.data()));
}

void RegistryStore::SaveSetting(std::string_view app, std::string_view section,
                                std::string_view key, std::string_view value) {
  std::wstring path = Widen(root_ + "\\" + std::string(app) + "\\" + std::string(section));
  std::wstring name = Widen(key), text = Widen(value);
  Key k;
  // Opens the key if it exists and otherwise creates it, with any missing keys above it.
  LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE, nullptr, k.put(), nullptr);
  // Both steps share rc, so a failure of either ends in the one error below. The size is in bytes
  // and counts the final zero: "abc" is stored as 8.
  if (rc == ERROR_SUCCESS)
    rc = RegSetValueExW(k.get(), name.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  if (rc != ERROR_SUCCESS)
    throw RuntimeError("The setting " + std::string(key) + " cannot be written to " +
                       KeyName(app, section) + ": " + SystemMessage(rc) + ".");
}

}  // namespace tk::win32
