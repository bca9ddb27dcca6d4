#include "views/save_file_state.h"

#include "utils/persian_helper.h"
#include "views/banner_queue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

bool endsWithSuffix(const QString &name, const QString &suffix) {
    return !suffix.isEmpty() && name.size() > suffix.size() + 1 &&
           name.endsWith(u'.' + suffix, Qt::CaseInsensitive);
}
} // namespace

SaveFileState::SaveFileState(Options options, GuardedFile::Fill writer,
                             std::shared_ptr<SettingsStore> store, QObject *parent)
    : FolderBrowser({options.suffix}, options.folderKey, std::move(store), parent)
    , _options(std::move(options))
    , _writer(std::move(writer)) {
    connect(this, &SaveFileState::nameChanged, this, &SaveFileState::nameNoteChanged);
    connect(this, &SaveFileState::failureChanged, this, &SaveFileState::nameNoteChanged);
    openStartFolder();
}

SaveFileState::~SaveFileState() = default;

void SaveFileState::folderOpened(bool changed) {
    if (changed)
        clearFailure();
    // The proposal stays unique in the folder it is shown in; a typed name stays as typed.
    if (!_nameTyped)
        setNameText(uniqueName(folder(), _options.proposedName));
    else
        emit nameChanged(); // the same name may now be taken by a folder
}

void SaveFileState::fileChosen(const QString &, const QString &name) {
    _nameTyped = true;
    setNameText(name);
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
    return QDir(folder()).filePath(fileName());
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
        rememberFolderOf(path);
        finish();
        emit saved(path);
        return;
    case GuardedFile::Outcome::Changed: {
        // Something else stands there now: the user decides about what is there now.
        reload();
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
