#pragma once

#include "estimate/price_time_text.h"
#include "history/last_price.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <utility>

class HistoryStore;
class QTimer;

// What the calculator keeps of the prices it receives, and the one it offers back. Every
// 18-karat price received is kept in the history with the service's time (once, however many
// refreshes bring it again), and is the market
// price of the estimate being made. When a fetch fails before any price has come in this run,
// the last price kept is offered, labelled as the last one received and with its time: the
// live card shows it marked stale, and only the user's action puts it in the price field.
// Nothing is offered once the price is older than the service itself would serve it, nor when
// the history cannot be read. Made by the calculator's state, and gone with it.
class LastPriceOffer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the calculator's state")

    // A last price is on offer; its figures as the live card shows them (the 18-karat price
    // and the used-gold price, in the display currency), when it was set, and each figure as a
    // screen reader says it.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString newGoldText READ newGoldText NOTIFY changed)
    Q_PROPERTY(QString usedGoldText READ usedGoldText NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString newGoldSpoken READ newGoldSpoken NOTIFY changed)
    Q_PROPERTY(QString usedGoldSpoken READ usedGoldSpoken NOTIFY changed)
    Q_PROPERTY(QString actionText READ actionText CONSTANT)
    Q_PROPERTY(QString actionTip READ actionTip CONSTANT)

public:
    explicit LastPriceOffer(QObject *parent = nullptr);

    // Replacements, before the first price: the history (the app's by default; not owned), the
    // clock and zone of "now" and of the time shown, and how old a price may be offered.
    void setStore(HistoryStore *store);
    void setClock(PriceTimeText clock);
    void setMaxAgeSeconds(qint64 seconds) { _maxAgeSeconds = seconds; }
    void setIsToman(bool isToman);

    // A price arrived from the service: kept, and whatever was on offer withdrawn, since a live
    // price is shown now.
    void received(double gram18, const std::optional<QDateTime> &updatedAt);
    // A fetch failed: when no price has come in this run, the last one kept is looked for.
    void fetchFailed();

    bool shown() const { return _offered.has_value(); }
    // The price on offer (18 karat, Rial per gram); none when nothing is offered.
    const std::optional<LastPrice> &offered() const { return _offered; }
    QString newGoldText() const;
    QString usedGoldText() const;
    QString timeText() const;
    QString newGoldSpoken() const;
    QString usedGoldSpoken() const;
    static QString actionText() { return QStringLiteral("استفاده از آخرین قیمت"); }
    static QString actionTip() {
        return QStringLiteral("آخرین قیمت دریافت\u200Cشده را در فیلد فی طلا بگذار");
    }

signals:
    void changed();

private:
    HistoryStore *store();
    const PriceTimeText &clock() const;
    void offer(const std::optional<LastPrice> &price);
    void watchAge();
    QString spoken(const QString &figure) const;

    QPointer<HistoryStore> _store;
    bool _storeGiven = false;
    mutable std::optional<PriceTimeText> _clock;
    qint64 _maxAgeSeconds = PriceLimits::defaultMaxAgeSeconds;
    bool _isToman = false;
    bool _receivedThisRun = false;
    std::optional<std::pair<double, std::optional<QDateTime>>> _lastKept;
    bool _looking = false;
    std::optional<LastPrice> _offered;
    QTimer *_expiry = nullptr; // a child, made with the first offer
};
