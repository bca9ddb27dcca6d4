#pragma once

#include "platform/settings_store.h"

#include <QMap>
#include <QStringList>

// A store in memory that can be told to fail, and records the order of its writes.
class MemorySettingsStore final : public SettingsStore {
public:
    QMap<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
    QStringList writeLog; // "key=value" per successful write, in order
    std::function<void(const QString &key)> beforeWrite;

    Read read(const QString &key) override;
    QString write(const QString &key, const QString &value) override;
};
