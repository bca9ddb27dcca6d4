#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QList>
#include <QQueue>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>

// The short messages a screen reports its outcomes with. Each banner has a text and a kind,
// and may offer actions: each a label and either an address the URL opener opens (a saved
// file, its folder), a screen of the app the main layout shows, or a reply that whoever showed
// the banner hears (an undo). It shows for a while and goes by itself, or earlier when closed;
// while the pointer rests on it or the keyboard is in it, its time stands still, so an action is
// never snatched away from under the user. A queue either shows every banner at once, the newest
// drawn over the older ones (the top banners), or one at a time, each waiting until the one
// before has left (a page's bottom bar). The banners present, oldest first, are the rows a view
// draws; a banner on its way out stays a row until it has left, so its exit can be drawn.
class BannerQueue : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool oneAtATime READ oneAtATime WRITE setOneAtATime NOTIFY oneAtATimeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // One at a time: whether a banner is on show, and the last one shown (kept while it leaves).
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY currentChanged)
    Q_PROPERTY(QVariantList actions READ actions NOTIFY currentChanged)
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)

public:
    // What a banner reports, which is also its colour: the app's own colour, green or red.
    enum class Kind { Info, Success, Error };
    Q_ENUM(Kind)

    enum Role { TextRole = Qt::UserRole + 1, KindRole, SerialRole, LeavingRole, ActionsRole };

    explicit BannerQueue(QObject *parent = nullptr);

    bool oneAtATime() const { return _oneAtATime; }
    void setOneAtATime(bool oneAtATime);
    int count() const { return int(_present.size()); }
    bool showing() const { return _showing; }
    const QString &text() const { return _text; }
    Kind kind() const { return _kind; }
    const QVariantList &actions() const { return _actions; }
    int serial() const { return _serial; }
    qsizetype waiting() const { return _waiting.size(); }

    // An action of a banner, as show() takes it: {text, url}.
    static QVariantMap action(const QString &text, const QUrl &url);
    // One that shows a screen, by its index in AppInfo::screens: {text, screen}.
    static QVariantMap screenAction(const QString &text, int screen);
    // One that whoever showed the banner hears through replied(): {text, reply}.
    static QVariantMap reply(const QString &text, const QString &reply);

    // Returns the banner's serial, which its rows, replied() and gone() carry.
    Q_INVOKABLE int show(const QString &text, BannerQueue::Kind kind,
                         const QVariantList &actions = {});
    // One of its reply actions was pressed: the banner goes, and replied() says which. A
    // banner already gone is left alone.
    Q_INVOKABLE void answer(int serial, const QString &reply);
    // The pointer rests on the banner or the keyboard is in it (true), or no longer (false):
    // its time stands still meanwhile, and at least holdGrace (or its whole time, if shorter)
    // is left once it is let go.
    Q_INVOKABLE void hold(int serial, bool held);
    // Its close icon: the banner goes at once. A banner already gone is left alone.
    Q_INVOKABLE void close(int serial);
    // Every banner goes at once, the waiting ones too (their window is closing).
    Q_INVOKABLE void clear();

    // How long a banner shows, and how long one on its way out takes before the next comes in
    // (one at a time only; shown all at once, a banner goes without an exit).
    void setTimings(std::chrono::milliseconds display, std::chrono::milliseconds exit);
    static constexpr std::chrono::milliseconds holdGrace{1500};

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void oneAtATimeChanged();
    void countChanged();
    void showingChanged();
    void currentChanged();
    void replied(int serial, const QString &reply);
    // The banner is no more, however it went (its time, its close icon, an answer, a clear),
    // or it never showed (cleared while waiting).
    void gone(int serial);

private:
    struct Banner {
        int serial = 0;
        QString text;
        Kind kind = Kind::Info;
        QVariantList actions;
        bool leaving = false;
        bool held = false;
        // The time it has left, counted from `since` while not held; a timer started for an
        // earlier count (before a hold) finds another round and does nothing.
        std::chrono::milliseconds left{0};
        QElapsedTimer since;
        int round = 0;
    };

    void present(Banner banner);
    void startClock(Banner &banner);
    void expire(int serial);
    void startLeaving(int serial);
    void remove(int serial);
    qsizetype rowOf(int serial) const;
    void setShowing(bool showing);

    QList<Banner> _present;
    QQueue<Banner> _waiting;
    bool _oneAtATime = false;
    bool _showing = false;
    QString _text;
    Kind _kind = Kind::Info;
    QVariantList _actions;
    int _serial = 0;
    int _lastSerial = 0;
    std::chrono::milliseconds _displayTime;
    std::chrono::milliseconds _exitTime;
};

// The banners above the whole window, which every screen may ask for and which outlive the
// screen that asked: all shown at once, each for the same while. The window that shows them
// clears them when it closes.
class TopBanners : public BannerQueue {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TopBanners(QObject *parent = nullptr);

    // The window's banners while they exist (the last made, should there be several engines),
    // for what tells the user something from outside any screen: the history's reports.
    static TopBanners *instance();
};
