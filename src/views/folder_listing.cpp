#include "views/folder_listing.h"

#include "estimate/price_time_text.h"
#include "utils/persian_helper.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <memory>

FolderListing::FolderListing(QObject *parent)
    : QAbstractListModel(parent) {}

void FolderListing::setSuffixes(const QStringList &suffixes) {
    _suffixes = suffixes;
}

void FolderListing::load(const QString &folder) {
    const int generation = ++_generation;
    if (!_entries.isEmpty()) {
        beginResetModel();
        _entries.clear();
        endResetModel();
        emit countChanged();
    }
    setStatus(Status::Loading);
    auto promise = std::make_shared<QPromise<Listing>>();
    QFuture<Listing> future = promise->future();
    QThreadPool::globalInstance()->start([promise, folder, suffixes = _suffixes] {
        promise->start();
        promise->addResult(read(folder, suffixes));
        promise->finish();
    });
    // Delivered through a watcher that is this listing's child: a listing gone before its
    // reading ends takes the watcher with it and hears nothing (a continuation with this as
    // its context would be run on a dead context by Qt 6.4). A reading overtaken by a later
    // one is ignored.
    auto *watcher = new QFutureWatcher<Listing>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != _generation || watcher->future().resultCount() == 0)
            return;
        const Listing listing = watcher->result();
        beginResetModel();
        _entries = listing.entries;
        endResetModel();
        emit countChanged();
        setStatus(listing.readable ? Status::Ready : Status::Unreadable);
    });
    watcher->setFuture(future);
}

FolderListing::Listing FolderListing::read(const QString &folder, const QStringList &suffixes) {
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return {};
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns.append(QStringLiteral("*.") + suffix);
    // Unsorted: the collator below sorts as a reader expects, which QDir's sort does not.
    // Name patterns match without regard to case: "Estimate.PDF" is listed too.
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    const QFileInfoList files = dir.entryInfoList(patterns, QDir::Files, QDir::Unsorted);
    Listing listing;
    listing.readable = true;
    listing.entries.reserve(folders.size() + files.size());
    for (const QFileInfoList *infos : {&folders, &files}) {
        for (const QFileInfo &info : *infos)
            listing.entries.append({info.fileName(), info.absoluteFilePath(), info.isDir(),
                                    info.isDir() ? 0 : info.size(), info.lastModified()});
    }
    QCollator collator{QLocale(QLocale::Persian, QLocale::Iran)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(listing.entries.begin(), listing.entries.end(),
                     [&collator](const Entry &a, const Entry &b) {
                         if (a.isFolder != b.isFolder)
                             return a.isFolder;
                         return collator.compare(a.name, b.name) < 0;
                     });
    return listing;
}

QString FolderListing::sizeText(qint64 bytes) {
    static const char *const units[] = {"بایت", "کیلوبایت", "مگابایت", "گیگابایت", "ترابایت"};
    constexpr int lastUnit = int(std::size(units)) - 1;
    int unit = 0;
    double value = double(std::max<qint64>(bytes, 0));
    while (unit < lastUnit && value >= 1024) {
        value /= 1024;
        ++unit;
    }
    // One decimal below ten, whole units above; a value that rounds up to 1024 is the next
    // unit's one.
    double shown = unit > 0 && value < 10 ? std::round(value * 10) / 10 : std::round(value);
    if (shown >= 1024 && unit < lastUnit) {
        shown = 1;
        ++unit;
    }
    QString number = QString::number(shown, 'f', shown == std::floor(shown) ? 0 : 1);
    number.replace(QLatin1Char('.'), QChar(0x066B)); // the Persian decimal separator
    return PersianHelper::toPersian(number) + QLatin1Char(' ') + QString::fromUtf8(units[unit]);
}

QString FolderListing::dateText(const QDateTime &when) {
    const QDateTime local = when.toLocalTime();
    return PriceTimeText::jalaliDateText(local.date()) + QLatin1Char(' ') +
           PriceTimeText::clockText(local.time());
}

QString FolderListing::detailText(const Entry &entry) {
    const QString first = entry.isFolder ? QStringLiteral("پوشه") : sizeText(entry.size);
    if (!entry.modified.isValid())
        return first;
    return first + QStringLiteral("، ") + dateText(entry.modified);
}

void FolderListing::setStatus(Status status) {
    if (_status == status)
        return;
    _status = status;
    emit statusChanged();
}

int FolderListing::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant FolderListing::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = _entries[index.row()];
    switch (role) {
    case NameRole:
        return entry.name;
    case PathRole:
        return entry.path;
    case IsFolderRole:
        return entry.isFolder;
    case DetailRole:
        return detailText(entry);
    case IconRole:
        return iconName(entry);
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderListing::roleNames() const {
    return {{NameRole, "name"},
            {PathRole, "path"},
            {IsFolderRole, "isFolder"},
            {DetailRole, "detailText"},
            {IconRole, "iconName"}};
}

QString FolderListing::iconName(const Entry &entry) {
    if (entry.isFolder)
        return QStringLiteral("folder");
    const QString suffix = QFileInfo(entry.name).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return QStringLiteral("picture_as_pdf");
    if (suffix == QLatin1String("png") || suffix == QLatin1String("svg"))
        return QStringLiteral("image");
    if (suffix == QLatin1String("sqlite") || suffix == QLatin1String("db"))
        return QStringLiteral("settings_backup_restore");
    return QStringLiteral("description");
}
