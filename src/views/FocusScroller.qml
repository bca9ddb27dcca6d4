import QtQuick

// Keeps the item with keyboard focus inside a flickable's view, so Tab never moves focus out
// of sight.
Item {
    id: scroller

    required property Flickable flickable
    // Height covered at the top of the view (a bar lying over the page).
    property real topInset: 0
    // Height covered at the bottom of the view (a bar held there).
    property real bottomInset: 0
    property real margin: Theme.pageMargin

    function reveal(item: Item) {
        let ancestor = item;
        while (ancestor && ancestor !== flickable.contentItem)
            ancestor = ancestor.parent;
        if (!ancestor)
            return;
        const y = item.mapToItem(flickable.contentItem, 0, 0).y;
        const highest = y - margin - topInset;
        const lowest = y + item.height + margin + bottomInset - flickable.height;
        if (highest < flickable.contentY)
            flickable.contentY = Math.max(0, highest);
        else if (lowest > flickable.contentY)
            flickable.contentY = Math.min(lowest, Math.max(0, flickable.contentHeight - flickable.height));
    }

    Connections {
        target: scroller.Window.window
        function onActiveFocusItemChanged() {
            const focused = scroller.Window.window?.activeFocusItem ?? null;
            if (focused)
                scroller.reveal(focused);
        }
    }
}
