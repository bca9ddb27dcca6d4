import QtQuick
import Tavlo
import Tavlo.Core

// The history's list view, typed, so that its rows can reach the screen's state through it.
ListView {
    required property HistoryScreenState historyState
    // Wide enough for the rows' columns.
    readonly property bool wideRows: width >= Theme.readingMaxWidth

    // A list made anew starts at its first row, so the keys always have one to act on.
    onCountChanged: {
        if (currentIndex < 0 && count > 0)
            currentIndex = 0;
    }
}
