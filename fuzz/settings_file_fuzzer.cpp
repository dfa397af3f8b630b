// The settings file's bytes through the Qt store: reading ends (never a hang); what it cannot
// read is an error when read and when saved, and stays byte for byte; what it can read, a
// save changes in the entry's line alone (or adds it) and reads back.
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "toolkit/error.h"
#include "toolkit/qt/settings_store.h"

using lumenfield::fuzz::Check;

namespace {

std::string ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "(absent)";
  return f.readAll().toStdString();
}

// The bytes of `before` that a change into `after` took away, as one span between what the two
// have in common at the start and at the end.
std::string_view Removed(std::string_view before, std::string_view after) {
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
    ++prefix;
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  return before.substr(prefix, before.size() - prefix - suffix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // tmpfs where there is one: a save ends in fsync.
  static QTemporaryDir dir(QFile::exists("/dev/shm") ? "/dev/shm/lumenfield-fuzz-XXXXXX"
                                                     : QString());
  const QString file = dir.path() + "/TavrineSaver16.conf";
  const std::string before(reinterpret_cast<const char*>(data), size);
  {
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(before.data(), static_cast<qint64>(before.size()));
  }
  tk::qt::QtSettingsStore store(dir.path());
  std::string read;
  bool readable = true;
  try {
    read = store.GetSetting("TavrineSaver16", "Settings", "iCycleTime", "30");
  } catch (const tk::RuntimeError& e) {
    readable = false;
    Check(std::string(e.what()).find(file.toStdString()) != std::string::npos,
          "the error names the file", e.what());
  }
  bool saved = true;
  try {
    store.SaveSetting("TavrineSaver16", "Settings", "iCycleTime", "50");
  } catch (const tk::RuntimeError&) {
    saved = false;
  }
  const std::string after = ReadAll(file);
  if (!readable) {
    Check(!saved && after == before, "what cannot be read is never written");
    return 0;
  }
  Check(saved, "what can be read can be saved");
  Check(store.GetSetting("TavrineSaver16", "Settings", "iCycleTime", "30") == "50",
        "the saved value reads back");
  Check(Removed(before, after).find('\n') == std::string_view::npos,
        "a save changes one span within a line, every other line stays");
  Check(after.size() <= before.size() + 32, "a save adds no more than the entry");
  store.SaveSetting("TavrineSaver16", "Settings", "iCycleTime", "50");
  Check(ReadAll(file) == after, "saving the same value again changes nothing");
  return 0;
}
