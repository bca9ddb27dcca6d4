#pragma once

#include "build_config.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the views may know of the build settings: never the key or the hosts, only whether
// this is a development build.
class BuildInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool developmentBuild READ developmentBuild CONSTANT)

public:
    using QObject::QObject;

    static bool developmentBuild() { return BuildConfig::developmentBuild; }
};
