#include "estimate/estimate.h"

#include <algorithm>

namespace {
template <typename Line> qsizetype countOf(const QList<EstimateLine> &lines) {
    return std::count_if(lines.cbegin(), lines.cend(), [](const EstimateLine &line) {
        return std::holds_alternative<Line>(line);
    });
}
} // namespace

qsizetype Estimate::newPieceCount() const {
    return countOf<NewPieceLine>(_lines);
}

qsizetype Estimate::oldGoldCount() const {
    return countOf<OldGoldLine>(_lines);
}

Estimate::Edit Estimate::insertNewPiece(qsizetype index, const NewPieceInputs &inputs) {
    if (!NewPieceLine::accepts(inputs))
        return Edit::InvalidLine;
    return put(index, NewPieceLine::from(inputs), false);
}

Estimate::Edit Estimate::insertOldGold(qsizetype index, const OldGoldInputs &inputs) {
    if (!OldGoldLine::accepts(inputs))
        return Edit::InvalidLine;
    return put(index, OldGoldLine::from(inputs), false);
}

Estimate::Edit Estimate::replaceWithNewPiece(qsizetype index, const NewPieceInputs &inputs) {
    if (!NewPieceLine::accepts(inputs))
        return Edit::InvalidLine;
    return put(index, NewPieceLine::from(inputs), true);
}

Estimate::Edit Estimate::replaceWithOldGold(qsizetype index, const OldGoldInputs &inputs) {
    if (!OldGoldLine::accepts(inputs))
        return Edit::InvalidLine;
    return put(index, OldGoldLine::from(inputs), true);
}

Estimate::Edit Estimate::put(qsizetype index, EstimateLine line, bool replace) {
    const qsizetype end = replace ? _lines.size() - 1 : _lines.size();
    if (index < 0 || index > end)
        return Edit::NoSuchLine;
    QList<EstimateLine> lines = _lines;
    if (replace)
        lines[index] = std::move(line);
    else
        lines.insert(index, std::move(line));
    // Each total stays within what the page can name in words, so the amount due does too.
    Estimate candidate;
    candidate._lines = lines;
    const EstimateTotals sums = candidate.totals(Currency::Rial);
    if (sums.newPieces > maxAmountRial || sums.oldGold > maxAmountRial)
        return Edit::OverLimit;
    _lines = std::move(lines);
    return Edit::Done;
}

Estimate::Edit Estimate::removeLine(qsizetype index) {
    if (index < 0 || index >= _lines.size())
        return Edit::NoSuchLine;
    _lines.removeAt(index);
    return Edit::Done;
}

Estimate::Edit Estimate::moveLine(qsizetype from, qsizetype to) {
    if (from < 0 || from >= _lines.size() || to < 0 || to >= _lines.size())
        return Edit::NoSuchLine;
    _lines.move(from, to);
    return Edit::Done;
}

EstimateTotals Estimate::totals(Currency currency) const {
    EstimateTotals sums;
    sums.currency = currency;
    for (const EstimateLine &line : _lines) {
        if (const auto *piece = std::get_if<NewPieceLine>(&line)) {
            const NewPieceFigures shown = piece->shown(currency);
            sums.newPieces += shown.total();
            sums.tax += shown.tax;
        } else {
            sums.oldGold += std::get<OldGoldLine>(line).shown(currency).value;
        }
    }
    return sums;
}
