#include "platform/settings_store.h"

#include <QSettings>

namespace {
std::shared_ptr<SettingsStore> &storeSlot() {
    static std::shared_ptr<SettingsStore> store;
    return store;
}

QString statusText(QSettings::Status status) {
    switch (status) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return QStringLiteral("settings store is not accessible");
    case QSettings::FormatError:
        return QStringLiteral("settings store is malformed");
    }
    return QStringLiteral("settings store failed");
}
} // namespace

std::shared_ptr<SettingsStore> SettingsStore::instance() {
    auto &store = storeSlot();
    if (!store)
        store = std::make_shared<QSettingsStore>();
    return store;
}

void SettingsStore::setInstance(std::shared_ptr<SettingsStore> store) {
    storeSlot() = std::move(store);
}

QSettingsStore::QSettingsStore() = default;

QSettingsStore::QSettingsStore(const QString &iniPath)
    : _iniPath(iniPath) {}

// A QSettings per call keeps no file handle or cache between operations, so a write
// from another run is seen and a failure is reported for this very operation.
static std::unique_ptr<QSettings> openSettings(const QString &iniPath) {
    if (iniPath.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

SettingsStore::Read QSettingsStore::read(const QString &key) {
    auto settings = openSettings(_iniPath);
    if (settings->status() != QSettings::NoError)
        return {std::nullopt, statusText(settings->status())};
    if (!settings->contains(key))
        return {};
    return {settings->value(key).toString(), {}};
}

QString QSettingsStore::write(const QString &key, const QString &value) {
    auto settings = openSettings(_iniPath);
    if (settings->status() != QSettings::NoError)
        return statusText(settings->status());
    settings->setValue(key, value);
    settings->sync();
    return statusText(settings->status());
}
