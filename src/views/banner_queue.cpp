#include "views/banner_queue.h"

#include "views/view_tokens.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

BannerQueue::BannerQueue(QObject *parent)
    : QAbstractListModel(parent)
    , _displayTime(ViewTokens::bannerTime)
    , _exitTime(ViewTokens::slideTime) {}

void BannerQueue::setOneAtATime(bool oneAtATime) {
    if (_oneAtATime == oneAtATime)
        return;
    _oneAtATime = oneAtATime;
    emit oneAtATimeChanged();
}

void BannerQueue::setTimings(std::chrono::milliseconds display, std::chrono::milliseconds exit) {
    _displayTime = display;
    _exitTime = exit;
}

QVariantMap BannerQueue::action(const QString &text, const QUrl &url) {
    return {{QStringLiteral("text"), text}, {QStringLiteral("url"), url}};
}

QVariantMap BannerQueue::screenAction(const QString &text, int screen) {
    return {{QStringLiteral("text"), text}, {QStringLiteral("screen"), screen}};
}

QVariantMap BannerQueue::reply(const QString &text, const QString &reply) {
    return {{QStringLiteral("text"), text}, {QStringLiteral("reply"), reply}};
}

int BannerQueue::show(const QString &text, BannerQueue::Kind kind, const QVariantList &actions) {
    Banner banner;
    banner.serial = ++_lastSerial;
    banner.text = text;
    banner.kind = kind;
    banner.actions = actions;
    const int serial = banner.serial;
    if (_oneAtATime && !_present.isEmpty())
        _waiting.enqueue(std::move(banner));
    else
        present(std::move(banner));
    return serial;
}

void BannerQueue::answer(int serial, const QString &reply) {
    const qsizetype row = rowOf(serial);
    if (row < 0 || _present[row].leaving)
        return;
    // Heard before the banner goes, so whoever listens for both takes the reply first.
    emit replied(serial, reply);
    close(serial);
}

void BannerQueue::close(int serial) {
    if (_oneAtATime)
        startLeaving(serial);
    else
        remove(serial);
}

void BannerQueue::clear() {
    QList<int> serials;
    for (const Banner &banner : std::as_const(_present))
        serials.append(banner.serial);
    for (const Banner &banner : std::as_const(_waiting))
        serials.append(banner.serial);
    _waiting.clear();
    if (!_present.isEmpty()) {
        beginResetModel();
        _present.clear();
        endResetModel();
        emit countChanged();
    }
    setShowing(false);
    for (const int serial : std::as_const(serials))
        emit gone(serial);
}

// Each banner's timers carry its serial: a banner that has gone meanwhile (closed, cleared) is
// not found, and nothing happens.
void BannerQueue::present(Banner banner) {
    _text = banner.text;
    _kind = banner.kind;
    _actions = banner.actions;
    _serial = banner.serial;
    emit currentChanged();
    banner.left = _displayTime;
    const int row = int(_present.size());
    beginInsertRows({}, row, row);
    _present.append(std::move(banner));
    endInsertRows();
    emit countChanged();
    setShowing(true);
    startClock(_present.last());
}

void BannerQueue::startClock(Banner &banner) {
    const int serial = banner.serial;
    const int round = ++banner.round;
    banner.since.start();
    QTimer::singleShot(banner.left, Qt::PreciseTimer, this, [this, serial, round] {
        const qsizetype row = rowOf(serial);
        if (row >= 0 && _present[row].round == round && !_present[row].held)
            expire(serial);
    });
}

void BannerQueue::expire(int serial) {
    if (_oneAtATime)
        startLeaving(serial);
    else
        remove(serial);
}

void BannerQueue::hold(int serial, bool held) {
    const qsizetype row = rowOf(serial);
    if (row < 0 || _present[row].leaving || _present[row].held == held)
        return;
    Banner &banner = _present[row];
    banner.held = held;
    if (held) {
        banner.left -= std::chrono::milliseconds(banner.since.elapsed());
        ++banner.round; // the running timer finds another round
    } else {
        banner.left = std::max(banner.left, std::min(holdGrace, _displayTime));
        startClock(banner);
    }
}

void BannerQueue::startLeaving(int serial) {
    const qsizetype row = rowOf(serial);
    if (row < 0 || _present[row].leaving)
        return;
    _present[row].leaving = true;
    const QModelIndex index = this->index(int(row));
    emit dataChanged(index, index, {LeavingRole});
    setShowing(false);
    QTimer::singleShot(_exitTime, Qt::PreciseTimer, this, [this, serial] { remove(serial); });
}

void BannerQueue::remove(int serial) {
    const qsizetype row = rowOf(serial);
    if (row < 0)
        return;
    beginRemoveRows({}, int(row), int(row));
    _present.removeAt(row);
    endRemoveRows();
    emit countChanged();
    setShowing(std::any_of(_present.cbegin(), _present.cend(),
                           [](const Banner &banner) { return !banner.leaving; }));
    emit gone(serial);
    if (_oneAtATime && _present.isEmpty() && !_waiting.isEmpty())
        present(_waiting.dequeue());
}

qsizetype BannerQueue::rowOf(int serial) const {
    for (qsizetype row = 0; row < _present.size(); ++row) {
        if (_present[row].serial == serial)
            return row;
    }
    return -1;
}

void BannerQueue::setShowing(bool showing) {
    if (_showing == showing)
        return;
    _showing = showing;
    emit showingChanged();
}

int BannerQueue::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_present.size());
}

QVariant BannerQueue::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Banner &banner = _present[index.row()];
    switch (role) {
    case TextRole:
        return banner.text;
    case KindRole:
        return int(banner.kind);
    case SerialRole:
        return banner.serial;
    case LeavingRole:
        return banner.leaving;
    case ActionsRole:
        return banner.actions;
    default:
        return {};
    }
}

QHash<int, QByteArray> BannerQueue::roleNames() const {
    return {{TextRole, "text"},
            {KindRole, "kind"},
            {SerialRole, "serial"},
            {LeavingRole, "leaving"},
            {ActionsRole, "actions"}};
}

namespace {
QPointer<TopBanners> &topBanners() {
    static QPointer<TopBanners> banners;
    return banners;
}
} // namespace

TopBanners::TopBanners(QObject *parent)
    : BannerQueue(parent) {
    topBanners() = this;
}

TopBanners *TopBanners::instance() {
    return topBanners();
}
