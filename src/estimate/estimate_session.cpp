#include "estimate/estimate_session.h"

#include "utils/persian_helper.h"

EstimateSession::EstimateSession(QObject *parent)
    : QObject(parent) {}

// After any change: a kept estimate becomes a new one, so what the history keeps under its
// number stays what was printed.
void EstimateSession::edited() {
    if (_estimate.number()) {
        _changedFrom = _estimate.number();
        _estimate.setNumber(std::nullopt);
        _estimate.setCreatedAt({});
    }
    emit changed();
}

QString EstimateSession::lineCountText() const {
    return isEmpty() ? QString() : PersianHelper::toPersian(QString::number(lineCount()));
}

QString EstimateSession::lineCountDescription() const {
    return isEmpty() ? QString() : lineCountText() + QStringLiteral(" قلم");
}

Estimate::Edit EstimateSession::apply(Estimate::Edit edit) {
    if (edit == Estimate::Edit::Done)
        edited();
    return edit;
}

Estimate::Edit EstimateSession::addNewPiece(const NewPieceInputs &inputs) {
    const Estimate::Edit edit = apply(_estimate.addNewPiece(inputs));
    if (edit == Estimate::Edit::Done)
        emit lineAdded(lineCount() - 1);
    return edit;
}

Estimate::Edit EstimateSession::addOldGold(const OldGoldInputs &inputs) {
    const Estimate::Edit edit = apply(_estimate.addOldGold(inputs));
    if (edit == Estimate::Edit::Done)
        emit lineAdded(lineCount() - 1);
    return edit;
}

Estimate::Edit EstimateSession::replaceWithNewPiece(qsizetype index, const NewPieceInputs &inputs) {
    return apply(_estimate.replaceWithNewPiece(index, inputs));
}

Estimate::Edit EstimateSession::replaceWithOldGold(qsizetype index, const OldGoldInputs &inputs) {
    return apply(_estimate.replaceWithOldGold(index, inputs));
}

Estimate::Edit EstimateSession::insertLine(qsizetype index, const EstimateLine &line) {
    if (const auto *piece = std::get_if<NewPieceLine>(&line))
        return apply(_estimate.insertNewPiece(index, piece->inputs));
    return apply(_estimate.insertOldGold(index, std::get<OldGoldLine>(line).inputs));
}

bool EstimateSession::removeLine(int index) {
    return apply(_estimate.removeLine(index)) == Estimate::Edit::Done;
}

bool EstimateSession::moveLine(int from, int to) {
    if (from == to)
        return from >= 0 && from < lineCount();
    return apply(_estimate.moveLine(from, to)) == Estimate::Edit::Done;
}

void EstimateSession::setCustomer(const Customer &customer) {
    if (_estimate.customer() == customer)
        return;
    _estimate.setCustomer(customer);
    edited();
}

void EstimateSession::setCurrency(Currency currency) {
    if (_estimate.currency() == currency)
        return;
    _estimate.setCurrency(currency);
    edited();
}

void EstimateSession::setShowsMesghal(bool shows) {
    if (_estimate.showsMesghal() == shows)
        return;
    _estimate.setShowsMesghal(shows);
    edited();
}

bool EstimateSession::setKept(const Estimate &kept) {
    if (!kept.number() || _estimate.number())
        return false;
    // What was sent is this estimate with the time and the shop of its page.
    Estimate sent = _estimate;
    sent.setCreatedAt(kept.createdAt());
    sent.setShop(kept.shop());
    sent.setNumber(kept.number());
    if (sent != kept)
        return false;
    _estimate = kept;
    _changedFrom.reset();
    emit changed();
    return true;
}

void EstimateSession::clear() {
    // The next customer's estimate is shown as this one was.
    Estimate fresh;
    fresh.setCurrency(_estimate.currency());
    fresh.setShowsMesghal(_estimate.showsMesghal());
    if (_estimate == fresh && !_changedFrom)
        return;
    _estimate = fresh;
    _changedFrom.reset();
    emit changed();
}

void EstimateSession::setMarketPrice(const GoldPrice &price) {
    if (_marketPrice == price)
        return;
    _marketPrice = price;
    emit marketPriceChanged();
}
