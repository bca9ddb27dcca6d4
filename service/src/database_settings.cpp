#include "database_settings.h"

#include <QDir>
#include <QStandardPaths>

DatabaseSettings DatabaseSettings::fromText(const QString &text) {
    if (text.contains(u'='))
        return {Kind::Postgres, text};
    return {Kind::Sqlite, text};
}

QString DatabaseSettings::defaultSqlitePath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("tavlo-service/tavlo-service.sqlite"));
}
