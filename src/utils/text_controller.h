#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The text of one input field, owned by a screen's state and bound both ways by the field.
class TextController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    using QObject::QObject;

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    Q_INVOKABLE void clear() { setText({}); }

signals:
    void textChanged();

private:
    QString m_text;
};
