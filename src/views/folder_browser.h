#pragma once

#include "platform/settings_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "views/folder_listing.h"

// What the app's file dialogs share: a folder shown with its subfolders and the files of the
// kinds asked for, the way up, home and Documents, and the folder of the last use remembered
// under a settings key for the next. A row that is a folder opens it; what a file's row does
// is the dialog's own (fileChosen).
class FolderBrowser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the state of a save or open dialog")

    // The folder shown, as a path, and as it is written out for the user.
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    Q_PROPERTY(bool hasDocuments READ hasDocuments CONSTANT)
    Q_PROPERTY(FolderListing *listing READ listing CONSTANT)
    // Where the list stands while it has no row to show: loading, empty or unreadable.
    Q_PROPERTY(QString listingNote READ listingNote NOTIFY listingNoteChanged)
    // The words of the folder's part.
    Q_PROPERTY(QString upText READ upText CONSTANT)
    Q_PROPERTY(QString homeText READ homeText CONSTANT)
    Q_PROPERTY(QString documentsText READ documentsText CONSTANT)
    Q_PROPERTY(QString folderCaption READ folderCaption CONSTANT)
    Q_PROPERTY(QString listName READ listName CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)

public:
    ~FolderBrowser() override;

    const QString &folder() const { return _folder; }
    QString folderText() const;
    bool canGoUp() const;
    static bool hasDocuments();
    FolderListing *listing() const;
    QString listingNote() const;

    static QString upText() { return QStringLiteral("پوشهٔ بالاتر"); }
    static QString homeText() { return QStringLiteral("خانه"); }
    static QString documentsText() { return QStringLiteral("اسناد"); }
    static QString folderCaption() { return QStringLiteral("پوشه"); }
    static QString listName() {
        return QStringLiteral("پوشه‌ها و فایل‌های این پوشه");
    }
    static QString cancelText() { return QStringLiteral("انصراف"); }

    Q_INVOKABLE void openFolder(const QString &path);
    Q_INVOKABLE void goUp();
    Q_INVOKABLE void goHome();
    Q_INVOKABLE void goDocuments();
    // A row of the list: a folder opens, a file goes to fileChosen().
    Q_INVOKABLE void openEntry(int row);

signals:
    void folderChanged();
    void listingNoteChanged();

protected:
    // `suffixes` without the dot ("pdf"); the last folder is kept under `folderKey` in `store`.
    FolderBrowser(QStringList suffixes, QString folderKey, std::shared_ptr<SettingsStore> store,
                  QObject *parent);

    // Opens the folder of the last use while it is still there, else Documents, else home.
    // Called by the dialog's state once it is built, so folderOpened() reaches it.
    void openStartFolder();
    // Keeps the folder of `path` for the next dialog of the same key.
    void rememberFolderOf(const QString &path) const;
    // Reads the folder shown again, after something may have changed in it.
    void reload();

    // Each time a folder is shown, and when it is shown again after a change.
    virtual void folderOpened(bool changed) = 0;
    virtual void fileChosen(const QString &path, const QString &name) = 0;

private:
    QStringList _suffixes;
    QString _folderKey;
    std::shared_ptr<SettingsStore> _store;
    QPointer<FolderListing> _listing; // a child
    QString _folder;
};
