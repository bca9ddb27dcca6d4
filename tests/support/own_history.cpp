// Linked into every test program: the app's history, which the calculator writes its prices
// to, lies in a folder of the process's own, never in the user's data, and goes with it.
#include "history/history_store.h"

#include <QTemporaryDir>

namespace {
QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

void useOwnHistory() {
    HistoryStore::setSharedPath(folder().filePath(QStringLiteral("history.sqlite")));
}
} // namespace

Q_CONSTRUCTOR_FUNCTION(useOwnHistory)
