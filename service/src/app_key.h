#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The key that the app sends in its key header. It is only ever compared, never printed.
class AppKey {
public:
    // Reads the key from the file when one is named, else from TAVLO_SERVICE_APP_KEY.
    // On failure the message says what is wrong without quoting the key.
    static std::optional<AppKey> load(const QString &file, const QByteArray &environmentValue,
                                      QString *error);
    static bool isWellFormed(const QByteArray &key);

    explicit AppKey(QByteArray key);
    // Takes the same time whatever the offered value, so timing tells nothing about the key.
    bool matches(const QByteArray &offered) const;

private:
    QByteArray _digest;
};
