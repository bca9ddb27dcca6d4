#include "views/save_file_state.h"

#include "utils/persian_helper.h"
#include "views/banner_queue.h"
#include "views/folder_listing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Characters no file name may hold on the disks a file is carried on (a USB stick is FAT or
// exFAT whatever system wrote to it), so the rule is the same on every system.
const QString forbiddenCharacters = QStringLiteral("/\\:*?\"<>|");
// Bytes, well under the 255 of common file systems, leaving room for " (۲)" and the hidden
// name the content is first written under.
constexpr qsizetype longestName = 200;
// A file that keeps changing under every answer is given up after this many questions.
constexpr int mostAttempts = 3;

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        return {};
    return QDir(documents).absolutePath();
}

bool endsWithSuffix(const QString &name, const QString &suffix) {
    return !suffix.isEmpty() && name.size() > suffix.size() + 1 &&
           name.endsWith(u'.' + suffix, Qt::CaseInsensitive);
}
} // namespace

SaveFileState::SaveFileState(Options options, GuardedFile::Fill writer,
                             std::shared_ptr<SettingsStore> store, QObject *parent)
    : QObject(parent)
    , _options(std::move(options))
    , _writer(std::move(writer))
    , _store(std::move(store))
    , _listing(new FolderListing(this)) {
    _listing->setSuffixes({_options.suffix});
    connect(_listing, &FolderListing::statusChanged, this, &SaveFileState::listingNoteChanged);
    connect(_listing, &FolderListing::countChanged, this, &SaveFileState::listingNoteChanged);
    connect(_listing, &FolderListing::chosen, this, &SaveFileState::openEntry);
    connect(this, &SaveFileState::nameChanged, this, &SaveFileState::nameNoteChanged);
    connect(this, &SaveFileState::failureChanged, this, &SaveFileState::nameNoteChanged);
    openFolder(startFolder());
}

SaveFileState::~SaveFileState() = default;

FolderListing *SaveFileState::listing() const {
    return _listing;
}

// The folder of the last save while it is still there, else Documents, else home.
QString SaveFileState::startFolder() const {
    if (_store && !_options.folderKey.isEmpty()) {
        const SettingsStore::Read last = _store->read(_options.folderKey);
        if (last.ok() && last.value && QFileInfo(*last.value).isDir())
            return *last.value;
    }
    const QString documents = documentsFolder();
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString SaveFileState::folderText() const {
    // The folders from the outermost, read right to left as the window's text is: a mark of
    // that direction around each separator keeps Latin names from running together into one
    // left-to-right stretch, which would turn their order round.
    const QStringList parts =
        QDir::toNativeSeparators(_folder).split(QDir::separator(), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QDir::toNativeSeparators(_folder);
    const QString separator = QChar(0x200F) + QStringLiteral(" / ") + QChar(0x200F);
    return QChar(0x200F) + parts.join(separator);
}

bool SaveFileState::canGoUp() const {
    return !QDir(_folder).isRoot();
}

bool SaveFileState::hasDocuments() {
    const QString documents = documentsFolder();
    return !documents.isEmpty() && documents != QDir(QDir::homePath()).absolutePath();
}

QString SaveFileState::listingNote() const {
    switch (_listing->status()) {
    case FolderListing::Status::Loading:
        return QStringLiteral("در حال خواندن پوشه…");
    case FolderListing::Status::Unreadable:
        return QStringLiteral("این پوشه خوانده نشد");
    case FolderListing::Status::Ready:
        break;
    }
    if (_listing->count() > 0)
        return {};
    return QStringLiteral("اینجا پوشه یا فایل %1 نیست").arg(_options.suffix.toUpper());
}

void SaveFileState::openFolder(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return;
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    if (folder != _folder) {
        _folder = folder;
        clearFailure();
        emit folderChanged();
    }
    _listing->load(_folder);
    // The proposal stays unique in the folder it is shown in; a typed name stays as typed.
    if (!_nameTyped)
        setNameText(uniqueName(_folder, _options.proposedName));
    else
        emit nameChanged(); // the same name may now be taken by a folder
}

void SaveFileState::goUp() {
    QDir dir(_folder);
    if (dir.cdUp())
        openFolder(dir.absolutePath());
}

void SaveFileState::goHome() {
    openFolder(QDir::homePath());
}

void SaveFileState::goDocuments() {
    openFolder(documentsFolder());
}

void SaveFileState::openEntry(int row) {
    if (row < 0 || row >= _listing->count())
        return;
    const FolderListing::Entry entry = _listing->entry(row);
    if (entry.isFolder) {
        openFolder(entry.path);
    } else {
        _nameTyped = true;
        setNameText(entry.name);
    }
}

void SaveFileState::setName(const QString &name) {
    _nameTyped = true;
    setNameText(name);
}

void SaveFileState::setNameText(const QString &name) {
    if (_name == name)
        return;
    _name = name;
    clearFailure();
    emit nameChanged();
}

void SaveFileState::clearFailure() {
    if (_failure.isEmpty())
        return;
    _failure.clear();
    emit failureChanged();
}

int SaveFileState::nameStemLength() const {
    return int(endsWithSuffix(_name, _options.suffix) ? _name.size() - _options.suffix.size() - 1
                                                      : _name.size());
}

QString SaveFileState::fileName() const {
    const QString trimmed = _name.trimmed();
    if (trimmed.isEmpty() || endsWithSuffix(trimmed, _options.suffix))
        return trimmed;
    return trimmed + u'.' + _options.suffix;
}

QString SaveFileState::targetPath() const {
    return QDir(_folder).filePath(fileName());
}

QString SaveFileState::problem() const {
    const QString name = _name.trimmed();
    if (name.isEmpty())
        return {};
    for (const QChar c : name) {
        if (forbiddenCharacters.contains(c) || c.category() == QChar::Other_Control)
            return QStringLiteral("نام فایل نمی‌تواند «%1» داشته باشد")
                .arg(c);
    }
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("این نام برای فایل پذیرفته نیست");
    if (QFile::encodeName(fileName()).size() > longestName)
        return QStringLiteral("نام فایل بیش از اندازه بلند است");
    if (QFileInfo(targetPath()).isDir())
        return QStringLiteral("پوشه‌ای با همین نام اینجا هست");
    return {};
}

QString SaveFileState::nameNote() const {
    const QString nameProblem = problem();
    return nameProblem.isEmpty() ? _failure : nameProblem;
}

bool SaveFileState::canSave() const {
    return !_name.trimmed().isEmpty() && problem().isEmpty() && !_finished;
}

QString SaveFileState::question() const {
    const QString name = QFileInfo(_askedPath).fileName();
    if (!_askAfterChange)
        return QStringLiteral("«%1» در این پوشه وجود دارد. جایگزین شود؟").arg(name);
    return QStringLiteral("«%1» همین حالا در این پوشه ساخته یا عوض شد. جایگزین شود؟").arg(name);
}

void SaveFileState::save() {
    if (!canSave() || _asking)
        return;
    const QString path = targetPath();
    const FileStamp found = FileStamp::of(path);
    if (found.exists)
        ask(path, found, false);
    else
        write(path, {}, 1);
}

void SaveFileState::answerReplace(bool replace) {
    if (!_asking)
        return;
    setAsking(false);
    if (replace)
        write(_askedPath, _askedStamp, 1);
}

void SaveFileState::cancel() {
    setAsking(false);
    finish();
}

void SaveFileState::ask(const QString &path, const FileStamp &found, bool afterChange) {
    _askedPath = path;
    _askedStamp = found;
    _askAfterChange = afterChange;
    // The question names the file; it is asked anew even when the same one was just asked.
    if (_asking)
        emit askingChanged();
    setAsking(true);
}

void SaveFileState::write(const QString &path, const FileStamp &agreed, int attempts) {
    const GuardedFile::Result result = GuardedFile::write(path, agreed, _writer);
    switch (result.outcome) {
    case GuardedFile::Outcome::Written:
        if (_store && !_options.folderKey.isEmpty())
            _store->write(_options.folderKey, QFileInfo(path).absolutePath());
        finish();
        emit saved(path);
        return;
    case GuardedFile::Outcome::Changed: {
        // Something else stands there now: the user decides about what is there now.
        _listing->load(_folder);
        const FileStamp now = FileStamp::of(path);
        if (!now.exists && attempts < mostAttempts)
            write(path, {}, attempts + 1);
        else if (now.exists && !now.isFolder)
            ask(path, now, true);
        else
            fail(GuardedFile::failureText(GuardedFile::Failure::NotWritten));
        return;
    }
    case GuardedFile::Outcome::Failed:
        fail(GuardedFile::failureText(result.failure));
        return;
    }
}

void SaveFileState::fail(const QString &reason) {
    _failure = reason;
    emit failureChanged();
    emit failed(reason);
}

void SaveFileState::setAsking(bool asking) {
    if (_asking == asking)
        return;
    _asking = asking;
    emit askingChanged();
}

void SaveFileState::finish() {
    if (_finished)
        return;
    _finished = true;
    emit finishedChanged();
    emit nameChanged(); // canSave
}

QString SaveFileState::uniqueName(const QString &folder, const QString &name) {
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int number = 2; number < 10000; ++number) {
        const QString candidate = stem + QStringLiteral(" (") +
                                  PersianHelper::toPersian(QString::number(number)) + u')' + suffix;
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
    return name;
}

QVariantList SaveFileState::openActions(const QString &path) {
    const QFileInfo file(path);
    return {BannerQueue::action(QStringLiteral("باز کردن فایل"), QUrl::fromLocalFile(path)),
            BannerQueue::action(QStringLiteral("باز کردن پوشه"),
                                QUrl::fromLocalFile(file.absolutePath()))};
}
