#pragma once

#include "platform/guarded_file.h"
#include "platform/settings_store.h"
#include "views/folder_browser.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The save dialog's state: where a file goes and under what name, and the one way it gets
// there. It never writes over a file without asking: a name that is taken asks whether to
// replace it, and a file that appears or changes between that answer and the write asks again
// (GuardedFile). The proposed name is made unique in each folder it is shown in until the user
// types their own, which stays through every change of folder. The folder of the last save is
// remembered for the next. Whoever has something to save makes one with its content's writer,
// shows the kit's SaveFileDialog on it and hears how it went through saved() and failed().
class SaveFileState : public FolderBrowser {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the state of what it saves, with its writer")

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
    static QString replaceTitle() { return QStringLiteral("جایگزینی فایل"); }
    static QString replaceText() { return QStringLiteral("جایگزین کن"); }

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

protected:
    void folderOpened(bool changed) override;
    // A file of the folder lends its name to the name field.
    void fileChosen(const QString &path, const QString &name) override;

private:
    QString fileName() const;
    void setNameText(const QString &name);
    void write(const QString &path, const FileStamp &agreed, int attempts);
    void ask(const QString &path, const FileStamp &found, bool afterChange);
    void setAsking(bool asking);
    void finish();
    void fail(const QString &reason);
    void clearFailure();

    Options _options;
    GuardedFile::Fill _writer;
    QString _name;
    bool _nameTyped = false;
    bool _asking = false;
    bool _askAfterChange = false; // the question follows a file that appeared or changed
    QString _askedPath;
    FileStamp _askedStamp;
    bool _finished = false;
    QString _failure;
};
