#pragma once

#include "platform/settings_store.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVariantMap>
#include <memory>
#include <optional>

class QWindow;

// Where the main window was and how large, kept under "window_geometry" between runs as
// desktop apps do. A place that no longer fits the screens (a monitor unplugged, a lower
// resolution) is moved and shrunk onto a screen that is there.
class WindowPlacement {
public:
    struct Geometry {
        QRect normal; // the window's frame-less geometry when neither maximised nor minimised
        bool maximized = false;
        bool operator==(const Geometry &) const = default;
    };

    // A desktop window that shows the calculator's two columns.
    static constexpr QSize defaultSize{1120, 760};
    // The narrow single column still works down to this.
    static constexpr QSize minimumSize{360, 560};

    explicit WindowPlacement(std::shared_ptr<SettingsStore> store);
    ~WindowPlacement();
    WindowPlacement(const WindowPlacement &) = delete;
    WindowPlacement &operator=(const WindowPlacement &) = delete;

    static QString encode(const Geometry &geometry);
    static std::optional<Geometry> decode(const QString &text);

    // The saved rectangle moved onto the available screen areas (the first one is the
    // primary): kept where it is while its top strip lies on one of them, else centred on the
    // primary; never larger than the area it lands on, never smaller than the minimum.
    static QRect fitted(const QRect &wanted, const QList<QRect> &available);

    // The place to open at: the saved one fitted to today's screens, else the default size
    // centred on the primary screen.
    Geometry initial(const QList<QRect> &available) const;
    // The same as the root object's initial properties (x, y, width, height, visibility).
    QVariantMap initialProperties() const;

    // Follows the window from now on and saves its place when the app quits.
    void follow(QWindow *window);
    // Writes the last place seen; returns an error text, empty on success.
    QString save() const;

private:
    void track();

    std::shared_ptr<SettingsStore> _store;
    QPointer<QWindow> _window;
    Geometry _last;
    QList<QMetaObject::Connection> _connections;
};
