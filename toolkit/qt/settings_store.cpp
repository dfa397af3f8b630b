#include "toolkit/qt/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "toolkit/error.h"

namespace tk::qt {

namespace {
QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString DefaultConfigDir() {
  QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  return QDir::homePath() + QStringLiteral("/.config");
}

// The value as it stands in the file, for a text QSettings splits at its commas.
std::optional<QString> RawValue(const QString& file, const QString& section, const QString& key) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QString group;
  while (!f.atEnd()) {
    QString line = QString::fromUtf8(f.readLine()).trimmed();
    if (line.startsWith('[') && line.endsWith(']')) {
      group = line.mid(1, line.size() - 2);
      continue;
    }
    qsizetype eq = line.indexOf('=');
    if (eq < 0 || group.compare(section, Qt::CaseInsensitive) != 0) continue;
    if (line.left(eq).trimmed() == key) return line.mid(eq + 1).trimmed();
  }
  return std::nullopt;
}
}  // namespace

QtSettingsStore::QtSettingsStore(QString configDir)
    : dir_(configDir.isEmpty() ? DefaultConfigDir() : std::move(configDir)) {}

QString QtSettingsStore::FileOf(std::string_view app) const {
  return dir_ + QLatin1Char('/') + Q(app) + QStringLiteral(".conf");
}

std::string QtSettingsStore::Where(std::string_view app) const { return FileOf(app).toStdString(); }

std::string QtSettingsStore::GetSetting(std::string_view app, std::string_view section,
                                        std::string_view key, std::string_view defaultValue) {
  QString file = FileOf(app);
  QSettings settings(file, QSettings::NativeFormat);
  settings.beginGroup(Q(section));
  QVariant value = settings.value(Q(key));
  if (!value.isValid()) return std::string(defaultValue);
  if (value.typeId() == QMetaType::QStringList) {
    // "1,5" reads as a list; the caller must see the text that is stored.
    if (auto raw = RawValue(file, Q(section), Q(key))) return raw->toStdString();
    return value.toStringList().join(QLatin1Char(',')).toStdString();
  }
  return value.toString().toStdString();
}

void QtSettingsStore::SaveSetting(std::string_view app, std::string_view section,
                                  std::string_view key, std::string_view value) {
  QString file = FileOf(app);
  QSettings settings(file, QSettings::NativeFormat);
  settings.setAtomicSyncRequired(true);
  settings.beginGroup(Q(section));
  QVariant before = settings.value(Q(key));
  settings.setValue(Q(key), Q(value));
  settings.sync();
  if (settings.status() == QSettings::NoError) return;
  // QSettings keeps unsaved values in a cache that outlives this object: put it back.
  if (before.isValid())
    settings.setValue(Q(key), before);
  else
    settings.remove(Q(key));
  throw RuntimeError("The settings cannot be written to " + file.toStdString() +
                     " (no permission to write there, or the disk is full).");
}

}  // namespace tk::qt
