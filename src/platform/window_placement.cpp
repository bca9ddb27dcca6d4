#include "window_placement.h"

#include "platform/debug_log.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWindow>

namespace {

const QString key = QStringLiteral("window_geometry");

// Enough of the top strip must stay on a screen for the window to be grabbed and moved.
constexpr int reachableStrip = 48;

QList<QRect> availableAreas() {
    QList<QRect> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

} // namespace

WindowPlacement::WindowPlacement(std::shared_ptr<SettingsStore> store)
    : _store(std::move(store)) {}

WindowPlacement::~WindowPlacement() {
    for (const auto &connection : std::as_const(_connections))
        QObject::disconnect(connection);
}

QString WindowPlacement::encode(const Geometry &geometry) {
    const QRect &r = geometry.normal;
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(geometry.maximized ? QStringLiteral("maximized") : QStringLiteral("normal"));
}

std::optional<WindowPlacement::Geometry> WindowPlacement::decode(const QString &text) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 5)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    const QString &state = parts[4];
    if (state != QLatin1String("maximized") && state != QLatin1String("normal"))
        return std::nullopt;
    return Geometry{QRect(numbers[0], numbers[1], numbers[2], numbers[3]),
                    state == QLatin1String("maximized")};
}

QRect WindowPlacement::fitted(const QRect &wanted, const QList<QRect> &available) {
    if (available.isEmpty())
        return wanted;
    const QRect strip(wanted.x(), wanted.y(), wanted.width(),
                      std::min(wanted.height(), reachableStrip));
    QRect area = available.constFirst();
    bool keepPlace = false;
    for (const QRect &candidate : available) {
        const QRect onScreen = candidate.intersected(strip);
        if (onScreen.width() >= std::min(strip.width(), reachableStrip * 2) &&
            onScreen.height() >= strip.height()) {
            area = candidate;
            keepPlace = true;
            break;
        }
    }
    const QSize size(
        std::clamp(wanted.width(), std::min(minimumSize.width(), area.width()), area.width()),
        std::clamp(wanted.height(), std::min(minimumSize.height(), area.height()), area.height()));
    QRect result(QPoint(), size);
    if (!keepPlace) {
        result.moveCenter(area.center());
        return result;
    }
    // Kept where it was, pushed back inside the area where it overhangs.
    result.moveTopLeft(wanted.topLeft());
    if (result.right() > area.right())
        result.moveRight(area.right());
    if (result.bottom() > area.bottom())
        result.moveBottom(area.bottom());
    if (result.left() < area.left())
        result.moveLeft(area.left());
    if (result.top() < area.top())
        result.moveTop(area.top());
    return result;
}

WindowPlacement::Geometry WindowPlacement::initial(const QList<QRect> &available) const {
    const SettingsStore::Read read = _store->read(key);
    if (!read.ok())
        DebugLog::write(QStringLiteral("window place not read: %1").arg(read.error));
    if (read.value) {
        if (const auto saved = decode(*read.value))
            return {fitted(saved->normal, available), saved->maximized};
    }
    // Centred on the primary screen: a rectangle that lies on no screen is centred.
    return {fitted(QRect(QPoint(-1'000'000, -1'000'000), defaultSize), available), false};
}

QVariantMap WindowPlacement::initialProperties() const {
    const Geometry geometry = initial(availableAreas());
    QVariantMap properties{{QStringLiteral("x"), geometry.normal.x()},
                           {QStringLiteral("y"), geometry.normal.y()},
                           {QStringLiteral("width"), geometry.normal.width()},
                           {QStringLiteral("height"), geometry.normal.height()}};
    if (geometry.maximized)
        properties.insert(QStringLiteral("visibility"), int(QWindow::Maximized));
    return properties;
}

void WindowPlacement::follow(QWindow *window) {
    if (!window)
        return;
    _window = window;
    track();
    for (const auto signal :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        _connections.append(QObject::connect(window, signal, window, [this] { track(); }));
    _connections.append(
        QObject::connect(window, &QWindow::windowStateChanged, window, [this] { track(); }));
    _connections.append(QObject::connect(qGuiApp, &QGuiApplication::aboutToQuit, window, [this] {
        const QString error = save();
        if (!error.isEmpty())
            DebugLog::write(QStringLiteral("window place not saved: %1").arg(error));
    }));
}

// The normal geometry is taken only while the window is in its normal state, so a
// maximised window reopens maximised and, restored, at the size it had before.
void WindowPlacement::track() {
    if (!_window)
        return;
    const Qt::WindowStates state = _window->windowStates();
    if (state & Qt::WindowMinimized)
        return;
    _last.maximized = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!_last.maximized)
        _last.normal = _window->geometry();
}

QString WindowPlacement::save() const {
    if (!_last.normal.isValid())
        return {};
    return _store->write(key, encode(_last));
}
