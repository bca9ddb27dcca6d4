#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One folder's subfolders and the files of the given kinds, as a save dialog lists them:
// folders first, then files, each in the order of their names as a Persian reader sorts them,
// hidden ones left out. A folder is read on a worker thread, so a large one never holds up
// the window; until it is read the listing is empty and says it is loading.
class FolderListing : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a save dialog's state lists its folder")
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Status { Loading, Ready, Unreadable };
    Q_ENUM(Status)

    enum Role { NameRole = Qt::UserRole + 1, PathRole, IsFolderRole, DetailRole, IconRole };

    struct Entry {
        QString name;
        QString path;
        bool isFolder = false;
        qint64 size = 0;
        QDateTime modified;
    };

    struct Listing {
        QList<Entry> entries;
        bool readable = false;
    };

    explicit FolderListing(QObject *parent = nullptr);

    // The suffixes of the files listed, without the dot ("pdf"); folders are always listed.
    void setSuffixes(const QStringList &suffixes);
    // Starts reading `folder`; a reading still under way for an earlier one is ignored.
    void load(const QString &folder);
    Status status() const { return _status; }
    int count() const { return int(_entries.size()); }
    const Entry &entry(int row) const { return _entries.at(row); }
    // A row was picked (pressed, or Enter on it); whoever shows the listing acts on it.
    Q_INVOKABLE void choose(int row) { emit chosen(row); }

    // The reading itself, on any thread.
    static Listing read(const QString &folder, const QStringList &suffixes);
    // The icon a row shows: a folder, or its file's kind (a PDF, a picture, a table…).
    static QString iconName(const Entry &entry);
    // What a row says under its name: "پوشه" and its date, or a file's size and date.
    static QString detailText(const Entry &entry);
    // "۸۰۰ بایت", "۲۵ کیلوبایت", "۱٫۲ مگابایت": whole units from ten on, one decimal below.
    static QString sizeText(qint64 bytes);
    // "۱۴۰۵/۰۹/۲۴ ۱۴:۳۲": the Jalali date and the time, in the time the machine keeps.
    static QString dateText(const QDateTime &when);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void statusChanged();
    void countChanged();
    void chosen(int row);

private:
    void setStatus(Status status);

    QStringList _suffixes;
    QList<Entry> _entries;
    Status _status = Status::Loading;
    int _generation = 0;
};
