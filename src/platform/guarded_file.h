#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QIODevice;

// What stood at a path at one moment: enough to tell later whether the same file is still
// there. A file put in its place since (renamed over it, rewritten) differs in its change time
// even when its size and modification time were copied.
struct FileStamp {
    bool exists = false;
    bool isFolder = false;
    qint64 size = 0;
    QDateTime modified;
    QDateTime changed;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

// Writes a file whole or not at all, and never over a file that the user did not agree to
// replace. The content goes to a file beside the target first; it takes the target's name
// only when nothing stands there (an atomic move that refuses to replace), or when what stands
// there is still the very file the user agreed to replace.
class GuardedFile {
public:
    enum class Outcome {
        Written,
        // Another file stands at the path than the one agreed to (one appeared, or the agreed
        // one changed): nothing was written; ask again.
        Changed,
        Failed,
    };
    // Why a write failed, in words a user acts on.
    enum class Failure { None, FolderMissing, NotAllowed, DiskFull, NotWritten, NotMade };

    struct Result {
        Outcome outcome = Outcome::Failed;
        Failure failure = Failure::None;
    };

    // Writes the content into `out`; false when it could not be made.
    using Fill = std::function<bool(QIODevice &out)>;

    // `agreed`: what the user agreed to replace at `path` (a stamp that does not exist: nothing).
    static Result write(const QString &path, const FileStamp &agreed, const Fill &fill);

    // The reason, in Persian.
    static QString failureText(Failure failure);
};
