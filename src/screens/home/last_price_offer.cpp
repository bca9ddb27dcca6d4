#include "screens/home/last_price_offer.h"

#include "estimate/number_text.h"
#include "estimate/printed_estimate.h"
#include "history/history_store.h"
#include "screens/home/home_screen_state.h"

#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <limits>

LastPriceOffer::LastPriceOffer(QObject *parent)
    : QObject(parent) {}

void LastPriceOffer::setStore(HistoryStore *store) {
    _store = store;
    _storeGiven = true;
}

void LastPriceOffer::setClock(PriceTimeText clock) {
    _clock = std::move(clock);
}

const PriceTimeText &LastPriceOffer::clock() const {
    if (!_clock)
        _clock.emplace();
    return *_clock;
}

HistoryStore *LastPriceOffer::store() {
    if (!_storeGiven && !_store)
        _store = HistoryStore::shared();
    return _store;
}

void LastPriceOffer::setIsToman(bool isToman) {
    if (_isToman == isToman)
        return;
    _isToman = isToman;
    if (shown())
        emit changed();
}

void LastPriceOffer::received(double gram18, const std::optional<QDateTime> &updatedAt) {
    if (!(gram18 > 0))
        return;
    _receivedThisRun = true;
    // The same price with the same time, as most refreshes bring it, is kept already: no
    // write (and no wait for the disk) every 30 seconds all day.
    const std::pair<double, std::optional<QDateTime>> price{gram18, updatedAt};
    if (price != _lastKept) {
        if (HistoryStore *history = store()) {
            history->recordPrice(gram18, clock().now().toUTC(), updatedAt);
            _lastKept = price;
        }
    }
    offer(std::nullopt);
}

void LastPriceOffer::fetchFailed() {
    if (_receivedThisRun || _looking || shown())
        return;
    // No history file, no price kept: nothing to open (and nothing for start-up to load).
    if (!_storeGiven && !QFileInfo::exists(HistoryStore::sharedPath()))
        return;
    HistoryStore *history = store();
    if (!history)
        return;
    _looking = true;
    history->lastPrice(this, [this](const HistoryResult<std::optional<LastPrice>> &result) {
        _looking = false;
        // A price that came meanwhile is shown live; an unreadable history offers nothing.
        if (_receivedThisRun || !result.ok() || !*result.value)
            return;
        const LastPrice &price = **result.value;
        if (price.mayBeOffered(clock().now(), _maxAgeSeconds))
            offer(price);
    });
}

void LastPriceOffer::offer(const std::optional<LastPrice> &price) {
    if (!price && !_offered)
        return;
    _offered = price;
    if (_offered)
        watchAge();
    else if (_expiry)
        _expiry->stop();
    emit changed();
}

// Withdrawn the moment it passes the service's limit, even while nothing else happens. A timer
// that wakes a little early finds it still within the limit and sleeps again.
void LastPriceOffer::watchAge() {
    if (!_expiry) {
        _expiry = new QTimer(this);
        _expiry->setSingleShot(true);
        _expiry->setTimerType(Qt::PreciseTimer);
        connect(_expiry, &QTimer::timeout, this, [this] {
            if (!_offered)
                return;
            if (_offered->mayBeOffered(clock().now(), _maxAgeSeconds))
                watchAge();
            else
                offer(std::nullopt);
        });
    }
    const qint64 left = clock().now().msecsTo(_offered->setAt().addSecs(_maxAgeSeconds + 1));
    _expiry->start(int(std::clamp<qint64>(left, 1, std::numeric_limits<int>::max())));
}

QString LastPriceOffer::newGoldText() const {
    return _offered ? ::priceText(_offered->rial, _isToman) : QString();
}

QString LastPriceOffer::usedGoldText() const {
    return _offered ? ::priceText(_offered->rial * HomeScreenState::usedGoldFactor, _isToman)
                    : QString();
}

QString LastPriceOffer::timeText() const {
    if (!_offered)
        return {};
    // Set by the service at a known time, or, when it did not say, at least as old as its
    // first arrival.
    if (_offered->updatedAt)
        return QStringLiteral("آخرین قیمت دریافت\u200Cشده؛ ") +
               clock().line(*_offered->updatedAt).text;
    return QStringLiteral("آخرین قیمت دریافت\u200Cشده در ") +
           PrintedEstimate::dateTimeText(_offered->firstReceivedAt, clock().now().timeZone());
}

QString LastPriceOffer::spoken(const QString &figure) const {
    return figure + QStringLiteral("، ") + timeText();
}

QString LastPriceOffer::newGoldSpoken() const {
    return _offered ? spoken(newGoldText()) : QString();
}

QString LastPriceOffer::usedGoldSpoken() const {
    return _offered ? spoken(usedGoldText()) : QString();
}
