#pragma once

#include "platform/guarded_file.h"
#include "platform/settings_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class FolderListing;

// The save dialog's state: where a file goes and under what name, and the one way it gets
// there. It never writes over a file without asking: a name that is taken asks whether to
// replace it, and a file that appears or changes between that answer and the write asks again
// (GuardedFile). The proposed name is made unique in each folder it is shown in until the user
// types their own, which stays through every change of folder. The folder of the last save is
// remembered for the next. Whoever has something to save makes one with its content's writer,
// shows the kit's SaveFileDialog on it and hears how it went through saved() and failed().
class SaveFileState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the state of what it saves, with its writer")

    // The folder shown, as a path, and as it is written out for the user.
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    Q_PROPERTY(bool hasDocuments READ hasDocuments CONSTANT)
    Q_PROPERTY(FolderListing *listing READ listing CONSTANT)
    // Where the list stands while it has no row to show: loading, empty or unreadable.
    Q_PROPERTY(QString listingNote READ listingNote NOTIFY listingNoteChanged)
    // The name field (a write is the user's edit), how much of it is the name before its
    // suffix (what the field selects), and what keeps it from being saved.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int nameStemLength READ nameStemLength NOTIFY nameChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY nameChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY nameChanged)
    // Whether to replace a file that stands under the name.
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    Q_PROPERTY(QString question READ question NOTIFY askingChanged)
    // Why the last try wrote nothing, until the name or the folder changes.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    // The line under the name: its problem, else that failure.
    Q_PROPERTY(QString nameNote READ nameNote NOTIFY nameNoteChanged)
    // Saved or cancelled: the dialog closes.
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)

    // Its words.
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(QString saveText READ saveText CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString upText READ upText CONSTANT)
    Q_PROPERTY(QString homeText READ homeText CONSTANT)
    Q_PROPERTY(QString documentsText READ documentsText CONSTANT)
    Q_PROPERTY(QString folderCaption READ folderCaption CONSTANT)
    Q_PROPERTY(QString listName READ listName CONSTANT)
    Q_PROPERTY(QString replaceTitle READ replaceTitle CONSTANT)
    Q_PROPERTY(QString replaceText READ replaceText CONSTANT)

public:
    struct Options {
        QString title;        // the dialog's title
        QString proposedName; // with its suffix
        QString suffix;       // of the files it writes and lists, without the dot: "pdf"
        QString folderKey;    // the settings key that keeps the last folder used
    };

    SaveFileState(Options options, GuardedFile::Fill writer, std::shared_ptr<SettingsStore> store,
                  QObject *parent = nullptr);
    ~SaveFileState() override;

    const QString &folder() const { return _folder; }
    QString folderText() const;
    bool canGoUp() const;
    static bool hasDocuments();
    FolderListing *listing() const;
    QString listingNote() const;
    const QString &name() const { return _name; }
    // The user's edit.
    void setName(const QString &name);
    int nameStemLength() const;
    QString problem() const;
    bool canSave() const;
    bool asking() const { return _asking; }
    QString question() const;
    bool finished() const { return _finished; }
    const QString &failure() const { return _failure; }
    QString nameNote() const;

    const QString &title() const { return _options.title; }
    static QString nameLabel() { return QStringLiteral("نام فایل"); }
    static QString saveText() { return QStringLiteral("ذخیره"); }
    static QString cancelText() { return QStringLiteral("انصراف"); }
    static QString upText() { return QStringLiteral("پوشهٔ بالاتر"); }
    static QString homeText() { return QStringLiteral("خانه"); }
    static QString documentsText() { return QStringLiteral("اسناد"); }
    static QString folderCaption() { return QStringLiteral("پوشه"); }
    static QString listName() {
        return QStringLiteral("پوشه‌ها و فایل‌های این پوشه");
    }
    static QString replaceTitle() { return QStringLiteral("جایگزینی فایل"); }
    static QString replaceText() { return QStringLiteral("جایگزین کن"); }

    Q_INVOKABLE void openFolder(const QString &path);
    Q_INVOKABLE void goUp();
    Q_INVOKABLE void goHome();
    Q_INVOKABLE void goDocuments();
    // A row of the list: a folder opens, a file lends its name to the name field.
    Q_INVOKABLE void openEntry(int row);
    // Enter or the save button: writes, or asks first when the name is taken.
    Q_INVOKABLE void save();
    // The answer to the question; no leaves the file and the dialog as they were.
    Q_INVOKABLE void answerReplace(bool replace);
    Q_INVOKABLE void cancel();

    // The file the name stands for in the folder shown: the name trimmed, its suffix added.
    QString targetPath() const;
    // `name` in `folder`, or with " (۲)", " (۳)"… before its suffix, the first not taken.
    static QString uniqueName(const QString &folder, const QString &name);

    // The two actions a banner offers after a save: open the file, open its folder.
    static QVariantList openActions(const QString &path);

signals:
    void folderChanged();
    void listingNoteChanged();
    void nameChanged();
    void askingChanged();
    void finishedChanged();
    void failureChanged();
    void nameNoteChanged();
    // Written and in place at `path`.
    void saved(const QString &path);
    // Nothing was written; the reason in Persian. The dialog stays, so another folder or name
    // can be tried.
    void failed(const QString &reason);

private:
    QString fileName() const;
    void setNameText(const QString &name);
    void write(const QString &path, const FileStamp &agreed, int attempts);
    void ask(const QString &path, const FileStamp &found, bool afterChange);
    void setAsking(bool asking);
    void finish();
    void fail(const QString &reason);
    void clearFailure();
    QString startFolder() const;

    Options _options;
    GuardedFile::Fill _writer;
    std::shared_ptr<SettingsStore> _store;
    QPointer<FolderListing> _listing; // a child
    QString _folder;
    QString _name;
    bool _nameTyped = false;
    bool _asking = false;
    bool _askAfterChange = false; // the question follows a file that appeared or changed
    QString _askedPath;
    FileStamp _askedStamp;
    bool _finished = false;
    QString _failure;
};
