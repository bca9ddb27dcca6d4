#include "views/open_file_state.h"

OpenFileState::OpenFileState(Options options, std::shared_ptr<SettingsStore> store, QObject *parent)
    : FolderBrowser(options.suffixes, options.folderKey, std::move(store), parent)
    , _options(std::move(options)) {
    openStartFolder();
}

void OpenFileState::fileChosen(const QString &path, const QString &) {
    if (_finished)
        return;
    rememberFolderOf(path);
    finish();
    emit chosen(path);
}

void OpenFileState::cancel() {
    finish();
}

void OpenFileState::finish() {
    if (_finished)
        return;
    _finished = true;
    emit finishedChanged();
}
