#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The number field's formatter as QML sees it; views call it instead of formatting in JavaScript.
class NumberFormatter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // What an empty number field shows in its place: a zero, in Persian.
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)

public:
    using QObject::QObject;

    static QString emptyText();

    // A user's edit of a number field as the field is to show it: {text, cursor}. An edit the
    // formatter leaves alone (an over-long whole part) keeps the user's cursor.
    Q_INVOKABLE static QVariantMap formatEdit(const QString &newText, int cursor);
};
