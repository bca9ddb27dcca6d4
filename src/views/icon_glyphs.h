#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The glyphs of the bundled Material Icons Round font that the views use, by name. One
// table for the whole app, so an icon costs one lookup instead of its own copy of the map.
class IconGlyphs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The glyph's text, or empty for a name the table does not hold.
    Q_INVOKABLE static QString glyph(const QString &name);
    // Every name the table holds: the glyphs the bundled font must have.
    static QStringList names();
};
