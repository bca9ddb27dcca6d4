#pragma once

#include "platform/window_placement.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <chrono>

// The few view tokens that C++ needs as well, in one place: a duration a C++ timer waits out
// while a view animates, how long a banner stays, and the window's sizes that start-up places
// it with. Theme hands them to the views.
class ViewTokens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A bar sliding in or out at the bottom of a page, in milliseconds.
    Q_PROPERTY(int slide READ slide CONSTANT)
    // How long a banner stays when nobody closes it, in milliseconds.
    Q_PROPERTY(int bannerLifetime READ bannerLifetime CONSTANT)
    Q_PROPERTY(int windowWidth READ windowWidth CONSTANT)
    Q_PROPERTY(int windowHeight READ windowHeight CONSTANT)
    Q_PROPERTY(int windowMinimumWidth READ windowMinimumWidth CONSTANT)
    Q_PROPERTY(int windowMinimumHeight READ windowMinimumHeight CONSTANT)

public:
    static constexpr std::chrono::milliseconds slideTime{250};
    static constexpr std::chrono::milliseconds bannerTime{4000};

    using QObject::QObject;

    static int slide() { return int(slideTime.count()); }
    static int bannerLifetime() { return int(bannerTime.count()); }
    static int windowWidth() { return WindowPlacement::defaultSize.width(); }
    static int windowHeight() { return WindowPlacement::defaultSize.height(); }
    static int windowMinimumWidth() { return WindowPlacement::minimumSize.width(); }
    static int windowMinimumHeight() { return WindowPlacement::minimumSize.height(); }
};
