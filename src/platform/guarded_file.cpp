#include "platform/guarded_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace {
// Less room than this on the file's disk reads as a full disk.
constexpr qint64 fullDiskBelow = 1024 * 1024;

GuardedFile::Result failed(GuardedFile::Failure failure) {
    return {GuardedFile::Outcome::Failed, failure};
}

// Why nothing could be written into `folder`, from what can still be seen of it: the file
// error's own text is in the system's language, and often only says "Unknown error".
GuardedFile::Failure reasonIn(const QString &folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return GuardedFile::Failure::FolderMissing;
    const QStorageInfo storage(folder);
    if (!info.isWritable() || (storage.isValid() && storage.isReadOnly()))
        return GuardedFile::Failure::NotAllowed;
    if (storage.isValid() && storage.bytesTotal() > 0 && storage.bytesAvailable() < fullDiskBelow)
        return GuardedFile::Failure::DiskFull;
    return GuardedFile::Failure::NotWritten;
}

// What a new file's permissions are: what any program's new file gets under the process's
// umask (0666 less it), read from the kernel rather than set and reset, which would race with
// other threads. The temporary file the content is written to starts owner-only.
QFileDevice::Permissions newFilePermissions() {
    unsigned mask = 022;
#ifdef Q_OS_LINUX
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const unsigned read = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = read;
                break;
            }
        }
    }
#endif
    const unsigned mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    const std::pair<unsigned, QFileDevice::Permission> bits[] = {
        {0400, QFileDevice::ReadOwner}, {0200, QFileDevice::WriteOwner},
        {0040, QFileDevice::ReadGroup}, {0020, QFileDevice::WriteGroup},
        {0004, QFileDevice::ReadOther}, {0002, QFileDevice::WriteOther}};
    for (const auto &[bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}

// Nothing stands at the path: the content takes the name only while that stays so.
GuardedFile::Result create(const QString &path, const GuardedFile::Fill &fill) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // Beside the target, so the last step is a move within one file system; hidden meanwhile.
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open())
        return failed(reasonIn(folder));
    if (!fill(temp))
        return failed(GuardedFile::Failure::NotMade);
    if (!temp.flush() || !temp.setPermissions(newFilePermissions()))
        return failed(reasonIn(folder));
    // The move refuses to replace (renameat2 with RENAME_NOREPLACE, or a hard link): a file
    // that appeared meanwhile stays as it is.
    if (temp.rename(path)) {
        temp.setAutoRemove(false);
        return {GuardedFile::Outcome::Written};
    }
    if (QFileInfo::exists(path))
        return {GuardedFile::Outcome::Changed};
    return failed(reasonIn(folder));
}

// The user agreed to replace the file that stands there: replaced at once, only while it is
// still that file.
GuardedFile::Result replace(const QString &path, const FileStamp &agreed,
                            const GuardedFile::Fill &fill) {
    const QString folder = QFileInfo(path).absolutePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(reasonIn(folder));
    if (!fill(file)) {
        file.cancelWriting();
        return failed(GuardedFile::Failure::NotMade);
    }
    // Making the content takes a while; look again right before the move.
    if (FileStamp::of(path) != agreed) {
        file.cancelWriting();
        return {GuardedFile::Outcome::Changed};
    }
    if (!file.commit())
        return failed(reasonIn(folder));
    return {GuardedFile::Outcome::Written};
}
} // namespace

FileStamp FileStamp::of(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.isDir(), info.size(), info.lastModified(), info.metadataChangeTime()};
}

GuardedFile::Result GuardedFile::write(const QString &path, const FileStamp &agreed,
                                       const Fill &fill) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return failed(Failure::FolderMissing);
    const FileStamp now = FileStamp::of(path);
    if (now.isFolder)
        return failed(Failure::NotWritten);
    if (!now.exists)
        return create(path, fill);
    if (!agreed.exists || now != agreed)
        return {Outcome::Changed};
    return replace(path, agreed, fill);
}

QString GuardedFile::failureText(Failure failure) {
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::FolderMissing:
        return QStringLiteral("این پوشه دیگر پیدا نمی‌شود");
    case Failure::NotAllowed:
        return QStringLiteral("اجازهٔ نوشتن در این پوشه نیست");
    case Failure::DiskFull:
        return QStringLiteral("جای خالی دیسک کافی نیست");
    case Failure::NotWritten:
        return QStringLiteral("نوشتن فایل روی دیسک انجام نشد");
    case Failure::NotMade:
        return QStringLiteral("ساختن فایل انجام نشد");
    }
    return {};
}
