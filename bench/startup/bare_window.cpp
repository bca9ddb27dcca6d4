#include "first_frame_probe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

// The yardstick of the start-up benchmark: the least a Qt Quick app shows, one window with one
// Text, the same size as the app's, reporting its first frame the same way.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
Window {
    width: 440
    height: 900
    visible: true
    Text { anchors.centerIn: parent; text: "Tavlo" }
})");
    if (engine.rootObjects().isEmpty())
        return 1;
    installFirstFrameProbe(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()));
    return QGuiApplication::exec();
}
