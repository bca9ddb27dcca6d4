#include "history/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace {

std::mutex &creationMutex() {
    static std::mutex mutex;
    return mutex;
}

const char *const companionSuffixes[] = {"", "-wal", "-shm"};

bool exists(const QByteArray &path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

} // namespace

namespace SqliteFile {

QString restrictLocation(const QString &file) {
    const QFileInfo info(file);
    QStringList missing;
    for (QString folder = info.absolutePath(); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray path = QFile::encodeName(folder);
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("cannot create the folder %1: %2")
                .arg(folder, qt_error_string(errno));
        ::chmod(path.constData(), 0700);
    }
    for (const char *suffix : companionSuffixes) {
        const QByteArray path = QFile::encodeName(info.absoluteFilePath()) + suffix;
        struct stat status {};
        if (::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && (status.st_mode & 0077) != 0)
            ::chmod(path.constData(), status.st_mode & 0700);
    }
    return {};
}

bool openPrivately(QSqlDatabase &db) {
    const std::lock_guard lock(creationMutex());
    const mode_t previous = ::umask(0077);
    const bool opened = db.open();
    ::umask(previous);
    return opened;
}

int openFilePrivately(const QString &file, int flags, sqlite3 **connection) {
    const std::lock_guard lock(creationMutex());
    const mode_t previous = ::umask(0077);
    const int result =
        sqlite3_open_v2(QFile::encodeName(file).constData(), connection, flags, nullptr);
    ::umask(previous);
    return result;
}

QString moveAside(const QString &file, const QDateTime &now) {
    const QByteArray from = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    const QByteArray stamp = QFile::encodeName(
        QStringLiteral(".unreadable-") + now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QByteArray target = from + stamp;
    for (int n = 2; exists(target) || exists(target + "-wal"); ++n)
        target = from + stamp + '-' + QByteArray::number(n);
    if (::rename(from.constData(), target.constData()) != 0)
        return {};
    for (const char *suffix : {"-wal", "-shm"}) {
        if (exists(from + suffix))
            ::rename((from + suffix).constData(), (target + suffix).constData());
    }
    return QFile::decodeName(target);
}

sqlite3 *handle(const QSqlDatabase &db) {
    const QVariant value = db.driver() ? db.driver()->handle() : QVariant();
    return value.isValid() && qstrcmp(value.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3 *const *>(value.data())
               : nullptr;
}

int errorCode(const QSqlError &error, const QSqlDatabase &db) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok && code != SQLITE_OK)
        return code & 0xff;
    sqlite3 *connection = handle(db);
    return connection ? sqlite3_errcode(connection) & 0xff : SQLITE_ERROR;
}

} // namespace SqliteFile
