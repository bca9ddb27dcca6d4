#include "estimate/estimate_session.h"

#include "utils/persian_helper.h"

EstimateSession::EstimateSession(QObject *parent)
    : QObject(parent) {}

QString EstimateSession::lineCountText() const {
    return isEmpty() ? QString() : PersianHelper::toPersian(QString::number(lineCount()));
}

QString EstimateSession::lineCountDescription() const {
    return isEmpty() ? QString() : lineCountText() + QStringLiteral(" قلم");
}

Estimate::Edit EstimateSession::apply(Estimate::Edit edit) {
    if (edit == Estimate::Edit::Done)
        emit changed();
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

bool EstimateSession::removeLine(int index) {
    return apply(_estimate.removeLine(index)) == Estimate::Edit::Done;
}

bool EstimateSession::moveLine(int from, int to) {
    return apply(_estimate.moveLine(from, to)) == Estimate::Edit::Done;
}

void EstimateSession::setCustomer(const Customer &customer) {
    if (_estimate.customer() == customer)
        return;
    _estimate.setCustomer(customer);
    emit changed();
}

void EstimateSession::setCurrency(Currency currency) {
    if (_estimate.currency() == currency)
        return;
    _estimate.setCurrency(currency);
    emit changed();
}

void EstimateSession::setNumber(qint64 number, const QDateTime &createdAt) {
    _estimate.setNumber(number);
    _estimate.setCreatedAt(createdAt);
    emit changed();
}

void EstimateSession::clear() {
    if (_estimate == Estimate{})
        return;
    _estimate = Estimate{};
    emit changed();
}

void EstimateSession::setMarketPrice(const GoldPrice &price) {
    if (_marketPrice == price)
        return;
    _marketPrice = price;
    emit marketPriceChanged();
}
