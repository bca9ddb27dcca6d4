#include "views/folder_browser.h"

#include "views/folder_listing.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        return {};
    return QDir(documents).absolutePath();
}

} // namespace

FolderBrowser::FolderBrowser(QStringList suffixes, QString folderKey,
                             std::shared_ptr<SettingsStore> store, QObject *parent)
    : QObject(parent)
    , _suffixes(std::move(suffixes))
    , _folderKey(std::move(folderKey))
    , _store(std::move(store))
    , _listing(new FolderListing(this)) {
    _listing->setSuffixes(_suffixes);
    connect(_listing, &FolderListing::statusChanged, this, &FolderBrowser::listingNoteChanged);
    connect(_listing, &FolderListing::countChanged, this, &FolderBrowser::listingNoteChanged);
    connect(_listing, &FolderListing::chosen, this, &FolderBrowser::openEntry);
}

FolderBrowser::~FolderBrowser() = default;

FolderListing *FolderBrowser::listing() const {
    return _listing;
}

void FolderBrowser::openStartFolder() {
    if (_store && !_folderKey.isEmpty()) {
        const SettingsStore::Read last = _store->read(_folderKey);
        if (last.ok() && last.value && QFileInfo(*last.value).isDir()) {
            openFolder(*last.value);
            return;
        }
    }
    const QString documents = documentsFolder();
    openFolder(documents.isEmpty() ? QDir::homePath() : documents);
}

void FolderBrowser::rememberFolderOf(const QString &path) const {
    if (_store && !_folderKey.isEmpty())
        _store->write(_folderKey, QFileInfo(path).absolutePath());
}

void FolderBrowser::reload() {
    _listing->load(_folder);
}

QString FolderBrowser::folderText() const {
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

bool FolderBrowser::canGoUp() const {
    return !QDir(_folder).isRoot();
}

bool FolderBrowser::hasDocuments() {
    const QString documents = documentsFolder();
    return !documents.isEmpty() && documents != QDir(QDir::homePath()).absolutePath();
}

QString FolderBrowser::listingNote() const {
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
    QStringList kinds;
    for (const QString &suffix : _suffixes)
        kinds.append(suffix.toUpper());
    return QStringLiteral("اینجا پوشه یا فایل %1 نیست").arg(kinds.join(QStringLiteral(" یا ")));
}

void FolderBrowser::openFolder(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return;
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    const bool changed = folder != _folder;
    if (changed) {
        _folder = folder;
        emit folderChanged();
    }
    _listing->load(_folder);
    folderOpened(changed);
}

void FolderBrowser::goUp() {
    QDir dir(_folder);
    if (dir.cdUp())
        openFolder(dir.absolutePath());
}

void FolderBrowser::goHome() {
    openFolder(QDir::homePath());
}

void FolderBrowser::goDocuments() {
    openFolder(documentsFolder());
}

void FolderBrowser::openEntry(int row) {
    if (row < 0 || row >= _listing->count())
        return;
    const FolderListing::Entry entry = _listing->entry(row);
    if (entry.isFolder)
        openFolder(entry.path);
    else
        fileChosen(entry.path, entry.name);
}
