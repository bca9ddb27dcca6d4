#pragma once

#include <QString>
#include <memory>
#include <optional>

// The key-value store of texts that persists between runs. Behind an interface so tests can
// use a temporary or a failing store.
class SettingsStore {
public:
    struct Read {
        std::optional<QString> value; // absent key: no value
        QString error;                // non-empty when the store could not be read
        bool ok() const { return error.isEmpty(); }
    };

    virtual ~SettingsStore() = default;
    virtual Read read(const QString &key) = 0;
    // Returns an error text, empty on success.
    virtual QString write(const QString &key, const QString &value) = 0;

    // The store the app uses; tests may replace it.
    static std::shared_ptr<SettingsStore> instance();
    static void setInstance(std::shared_ptr<SettingsStore> store);
};

// QSettings in the platform's native place (the registry on Windows), or an INI file.
class QSettingsStore final : public SettingsStore {
public:
    QSettingsStore();                                // native format, organisation/application name
    explicit QSettingsStore(const QString &iniPath); // an INI file at that path
    Read read(const QString &key) override;
    QString write(const QString &key, const QString &value) override;

private:
    QString _iniPath;
};
