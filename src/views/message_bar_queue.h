#pragma once

#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>

// The bottom message bars of one page, one at a time: each stays for a while and leaves, and a
// bar asked for meanwhile waits its turn. The view draws the current one.
class MessageBarQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)
    // The bar on show, kept while it leaves so its exit can still be drawn.
    Q_PROPERTY(QString text READ text NOTIFY barChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY barChanged)

public:
    enum class Kind {
        Error,    // full-width strip, accent red
        Success,  // full-width strip, green
        Floating, // detached card in the theme's primary colour, bold text
    };
    Q_ENUM(Kind)

    static constexpr std::chrono::milliseconds defaultDisplayTime{4000};
    // Time the view's exit animation takes before the next bar comes in.
    static constexpr std::chrono::milliseconds defaultExitTime{250};

    explicit MessageBarQueue(QObject *parent = nullptr);

    bool showing() const { return _showing; }
    const QString &text() const { return _text; }
    Kind kind() const { return _kind; }
    qsizetype waiting() const { return _waiting.size(); }

    Q_INVOKABLE void show(const QString &text, MessageBarQueue::Kind kind);

    void setTimings(std::chrono::milliseconds display, std::chrono::milliseconds exit);

signals:
    void showingChanged();
    void barChanged();

private:
    struct Bar {
        QString text;
        Kind kind;
    };
    enum class Phase { Idle, Showing, Leaving };

    void advance();
    void present(const Bar &bar);
    void setShowing(bool showing);

    QQueue<Bar> _waiting;
    QTimer _timer;
    Phase _phase = Phase::Idle;
    bool _showing = false;
    QString _text;
    Kind _kind = Kind::Error;
    std::chrono::milliseconds _displayTime = defaultDisplayTime;
    std::chrono::milliseconds _exitTime = defaultExitTime;
};
