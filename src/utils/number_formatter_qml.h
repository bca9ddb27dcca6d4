#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The number rules as QML sees them; views call these instead of formatting in JavaScript.
class NumberFormatter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A user's edit of a number field as the field is to show it; the cursor goes to the end.
    Q_INVOKABLE static QString format(const QString &newText);
    // The same edit with the cursor the field is to show: {text, cursor}. An edit the
    // formatter leaves alone (an over-long whole part) keeps the user's cursor.
    Q_INVOKABLE static QVariantMap formatEdit(const QString &newText, int cursor);
    Q_INVOKABLE static QString toPersian(const QString &text);
    Q_INVOKABLE static QString groupedNumberText(double x);
    Q_INVOKABLE static QString priceText(double rial, bool isToman);
    Q_INVOKABLE static QString moneyText(double rial, bool isToman);
    Q_INVOKABLE static QString purityText(double purity);
};
