#pragma once

#include "views/folder_browser.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The open dialog's state: a file of the given kinds picked from the folders, the folder of the
// last pick remembered for the next. Whoever asks for a file makes one, shows the kit's
// OpenFileDialog on it and hears the file through chosen().
class OpenFileState : public FolderBrowser {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the state of what asks for a file")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString chooseText READ chooseText CONSTANT)
    // Chosen or cancelled: the dialog closes.
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)

public:
    struct Options {
        QString title;
        QStringList suffixes; // of the files listed, without the dot
        QString folderKey;    // the settings key that keeps the last folder used
    };

    OpenFileState(Options options, std::shared_ptr<SettingsStore> store, QObject *parent = nullptr);

    const QString &title() const { return _options.title; }
    static QString chooseText() { return QStringLiteral("انتخاب"); }
    bool finished() const { return _finished; }

    Q_INVOKABLE void cancel();

signals:
    void finishedChanged();
    void chosen(const QString &path);

protected:
    void folderOpened(bool) override {}
    void fileChosen(const QString &path, const QString &name) override;

private:
    void finish();

    Options _options;
    bool _finished = false;
};
