#pragma once
// The settings store in the registry: HKEY_CURRENT_USER\Software\<application>\<section>,
// one REG_SZ value per key.

#include <string>

#include "toolkit/services.h"

namespace tk::win32 {

class RegistryStore : public SettingsStore {
 public:
  // root: the key under HKEY_CURRENT_USER that holds the applications ("Software").
  explicit RegistryStore(std::string root = "Software") : root_(std::move(root)) {}

  // A value of another type than text is an error that names the key and the type found.
  std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view defaultValue) override;
  void SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view value) override;
  std::string Where(std::string_view app) const override;

  // "HKEY_CURRENT_USER\Software\<app>\<section>".
  std::string KeyName(std::string_view app, std::string_view section) const;

 private:
  std::string root_;
};

}  // namespace tk::win32
