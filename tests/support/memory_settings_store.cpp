#include "memory_settings_store.h"

SettingsStore::Read MemorySettingsStore::read(const QString &key) {
    if (failReads)
        return {std::nullopt, QStringLiteral("store unavailable")};
    if (!values.contains(key))
        return {};
    return {values.value(key), {}};
}

QString MemorySettingsStore::write(const QString &key, const QString &value) {
    if (beforeWrite)
        beforeWrite(key);
    if (failWrites)
        return QStringLiteral("store is read-only");
    values.insert(key, value);
    writeLog << key + QLatin1Char('=') + value;
    return {};
}
