#pragma once
// The settings store on Linux: one QSettings file per application under the user's config
// directory, $XDG_CONFIG_HOME/<app>.conf (by default ~/.config/<app>.conf).

#include <QString>

#include "toolkit/services.h"

namespace tk::qt {

class QtSettingsStore : public SettingsStore {
 public:
  // configDir empty: $XDG_CONFIG_HOME, or ~/.config when that is unset.
  explicit QtSettingsStore(QString configDir = {});

  std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view defaultValue) override;
  // Written through a temporary file and a rename, so a failed or interrupted save leaves
  // the file as it was. Throws RuntimeError when the file cannot be written.
  void SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view value) override;
  std::string Where(std::string_view app) const override;

  QString FileOf(std::string_view app) const;

 private:
  QString dir_;
};

}  // namespace tk::qt
