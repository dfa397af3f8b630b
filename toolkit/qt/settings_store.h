#pragma once
// The settings store on Linux: one text file per application under the user's config
// directory, $XDG_CONFIG_HOME/<app>.conf (by default ~/.config/<app>.conf), in sections of
// "key=value" lines (settings_text.h).
//
// What cannot be read is never written: a path that is no regular file (a directory, a named
// pipe, a device) is not opened for reading at all, and a file that is not UTF-8 text, or is
// too large to be a settings file, is an error when read and when saved, and stays as it is.
// A save changes the entry's value and keeps every other byte of the file.

#include <QString>
#include <chrono>
#include <optional>
#include <string>

#include "toolkit/services.h"

namespace tk::qt {

class QtSettingsStore : public SettingsStore {
 public:
  // A settings file larger than this is not one of ours.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  // How long a save waits for another process's save to finish.
  static constexpr std::chrono::milliseconds kLockWait{1000};

  // configDir empty: $XDG_CONFIG_HOME, or ~/.config when that is unset.
  explicit QtSettingsStore(QString configDir = {});

  // Throws RuntimeError when the file is there but cannot be read as a settings file.
  std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view defaultValue) override;
  // Under a lock on <file>.lock (a second at most), through a temporary file and a rename,
  // so that a failed or interrupted save leaves the file as it was; through a symbolic link
  // to the file it names. Throws RuntimeError when the value cannot be stored.
  void SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view value) override;
  std::string Where(std::string_view app) const override;

  QString FileOf(std::string_view app) const;

 private:
  QString dir_;
};

}  // namespace tk::qt
