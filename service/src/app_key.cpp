#include "app_key.h"

#include "protocol/api.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

QByteArray digestOf(const QByteArray &value) {
    return QCryptographicHash::hash(value, QCryptographicHash::Sha256);
}

} // namespace

AppKey::AppKey(QByteArray key)
    : _digest(digestOf(key)) {}

bool AppKey::matches(const QByteArray &offered) const {
    // Comparing digests hides the key's length as well as its content.
    const QByteArray offeredDigest = digestOf(offered);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < _digest.size(); ++i)
        difference |= static_cast<unsigned char>(_digest[i] ^ offeredDigest[i]);
    return difference == 0;
}

bool AppKey::isWellFormed(const QByteArray &key) {
    return Api::isWellFormedAppKey(std::string_view(key.constData(), std::size_t(key.size())));
}

std::optional<AppKey> AppKey::load(const QString &file, const QByteArray &environmentValue,
                                   QString *error) {
    QByteArray key;
    QString source;
    if (!file.isEmpty()) {
        QFile keyFile(file);
        if (!keyFile.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the app key file %1: %2")
                         .arg(file, keyFile.errorString());
            return std::nullopt;
        }
        key = keyFile.read(4096).trimmed();
        source = QStringLiteral("the app key file %1").arg(file);
    } else if (!environmentValue.isEmpty()) {
        key = environmentValue.trimmed();
        source = QStringLiteral("TAVLO_SERVICE_APP_KEY");
    } else {
        *error = QStringLiteral("no app key: give --app-key-file or set TAVLO_SERVICE_APP_KEY");
        return std::nullopt;
    }
    if (!isWellFormed(key)) {
        *error = QStringLiteral("%1 does not hold a 25-character key of [A-Za-z0-9_]").arg(source);
        return std::nullopt;
    }
    return AppKey(key);
}
