#include "first_frame_probe.h"
#include "platform/window_placement.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

// The yardstick of the start-up benchmark: the least a Qt Quick app shows, one window with one
// Text, the same size as the app's, reporting its first frame the same way.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    // The app opens at its default size on a first run, as it does in the benchmark.
    engine.loadData(QStringLiteral(R"(import QtQuick
Window {
    width: %1
    height: %2
    visible: true
    Text { anchors.centerIn: parent; text: "Tavlo" }
})")
                        .arg(WindowPlacement::defaultSize.width())
                        .arg(WindowPlacement::defaultSize.height())
                        .toUtf8());
    if (engine.rootObjects().isEmpty())
        return 1;
    installFirstFrameProbe(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()));
    return QGuiApplication::exec();
}
