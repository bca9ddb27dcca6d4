#include "estimate/estimate_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <array>

namespace {
// The names the document gives to the model's choices.
QString currencyName(Currency currency) {
    return currency == Currency::Toman ? QStringLiteral("toman") : QStringLiteral("rial");
}

QString sourceName(GoldPrice::Source source) {
    switch (source) {
    case GoldPrice::Source::Market:
        return QStringLiteral("market");
    case GoldPrice::Source::Mazaneh:
        return QStringLiteral("mazaneh");
    case GoldPrice::Source::Typed:
        break;
    }
    return QStringLiteral("typed");
}

QString wageKindName(Wage::Kind kind) {
    return kind == Wage::Kind::PerGram ? QStringLiteral("perGram") : QStringLiteral("percent");
}

QJsonValue timeValue(const QDateTime &when) {
    return when.isValid() ? QJsonValue(when.toUTC().toString(Qt::ISODateWithMs))
                          : QJsonValue(QJsonValue::Null);
}

QJsonObject priceObject(const GoldPrice &price) {
    QJsonObject object{{QStringLiteral("rialPerGram"), price.rialPerGram},
                       {QStringLiteral("purity"), price.purity},
                       {QStringLiteral("source"), sourceName(price.source)},
                       {QStringLiteral("setAt"), timeValue(price.setAt)}};
    if (price.source == GoldPrice::Source::Mazaneh)
        object.insert(QStringLiteral("mazaneh"), price.mazaneh);
    return object;
}

QJsonObject lineObject(const NewPieceLine &line) {
    const NewPieceInputs &in = line.inputs;
    const NewPieceFigures &printed = line.printed;
    return {
        {QStringLiteral("kind"), QStringLiteral("newPiece")},
        {QStringLiteral("description"), in.description},
        {QStringLiteral("weight"), in.weight},
        {QStringLiteral("purity"), in.purity},
        {QStringLiteral("price"), priceObject(in.price)},
        {QStringLiteral("wage"), QJsonObject{{QStringLiteral("kind"), wageKindName(in.wage.kind)},
                                             {QStringLiteral("value"), in.wage.value}}},
        {QStringLiteral("profitPercent"), in.profitPercent},
        {QStringLiteral("taxPercent"), in.taxPercent},
        {QStringLiteral("printed"), QJsonObject{{QStringLiteral("goldValue"), printed.goldValue},
                                                {QStringLiteral("wage"), printed.wage},
                                                {QStringLiteral("profit"), printed.profit},
                                                {QStringLiteral("tax"), printed.tax},
                                                {QStringLiteral("total"), printed.total()}}}};
}

QJsonObject lineObject(const OldGoldLine &line) {
    const OldGoldInputs &in = line.inputs;
    return {
        {QStringLiteral("kind"), QStringLiteral("oldGold")},
        {QStringLiteral("description"), in.description},
        {QStringLiteral("weight"), in.weight},
        {QStringLiteral("purity"), in.purity},
        {QStringLiteral("deductionPercent"), in.deductionPercent},
        {QStringLiteral("price"), priceObject(in.price)},
        {QStringLiteral("printed"), QJsonObject{{QStringLiteral("value"), line.printed.value}}}};
}

QJsonObject totalsObject(const EstimateTotals &totals) {
    return {{QStringLiteral("currency"), currencyName(totals.currency)},
            {QStringLiteral("newPieces"), totals.newPieces},
            {QStringLiteral("tax"), totals.tax},
            {QStringLiteral("oldGold"), totals.oldGold},
            {QStringLiteral("due"), totals.due()}};
}

// Reads members of one object, keeping the first fault with the path to it; after a fault
// every read gives a default, so a caller checks once at the end.
class Reader {
public:
    Reader(QString &error, QString path, const QJsonObject &object)
        : _error(error)
        , _path(std::move(path))
        , _object(object) {}

    Reader child(const QString &key) {
        return {_error, _path + QLatin1Char('.') + key, member(key, QJsonValue::Object).toObject()};
    }
    QString text(const QString &key) { return member(key, QJsonValue::String).toString(); }
    double number(const QString &key) { return member(key, QJsonValue::Double).toDouble(); }
    // A whole number, within what a page prints.
    qint64 figure(const QString &key) {
        const QJsonValue value = member(key, QJsonValue::Double);
        const qint64 whole = value.toInteger(-1);
        if (value.isDouble() && (whole < 0 || whole > Estimate::maxAmountRial))
            fail(key, QStringLiteral("is not a whole amount within range"));
        return std::max<qint64>(whole, 0);
    }
    std::optional<qint64> optionalWhole(const QString &key) {
        const QJsonValue value = _object.value(key);
        if (value.isNull())
            return std::nullopt;
        const qint64 whole = value.toInteger(-1);
        if (whole < 0)
            fail(key, QStringLiteral("is neither null nor a whole number"));
        return whole;
    }
    // A true or false that an earlier document may leave out (false).
    bool optionalFlag(const QString &key) {
        const QJsonValue value = _object.value(key);
        if (value.isUndefined())
            return false;
        if (!value.isBool())
            fail(key, QStringLiteral("is not true or false"));
        return value.toBool();
    }
    QDateTime time(const QString &key) {
        const QJsonValue value = _object.value(key);
        if (value.isNull())
            return {};
        const QDateTime when = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!when.isValid())
            fail(key, QStringLiteral("is neither null nor an ISO 8601 time"));
        return when;
    }
    // One of the names, by its index in `names`.
    int choice(const QString &key, const QStringList &names) {
        const QString name = text(key);
        const int index = int(names.indexOf(name));
        if (index < 0)
            fail(key, QStringLiteral("is none of ") + names.join(QStringLiteral(", ")));
        return std::max(index, 0);
    }
    QJsonArray array(const QString &key) { return member(key, QJsonValue::Array).toArray(); }
    void fail(const QString &key, const QString &what) {
        if (_error.isEmpty())
            _error = _path + QLatin1Char('.') + key + QLatin1Char(' ') + what;
    }
    bool ok() const { return _error.isEmpty(); }
    const QString &path() const { return _path; }

private:
    QJsonValue member(const QString &key, QJsonValue::Type type) {
        const QJsonValue value = _object.value(key);
        if (value.type() != type) {
            fail(key, QStringLiteral("is missing or of the wrong type"));
            return {};
        }
        return value;
    }

    QString &_error;
    QString _path;
    QJsonObject _object;
};

const QStringList currencyNames{QStringLiteral("rial"), QStringLiteral("toman")};

GoldPrice readPrice(Reader object) {
    GoldPrice price;
    price.rialPerGram = object.number(QStringLiteral("rialPerGram"));
    price.purity = object.number(QStringLiteral("purity"));
    const QStringList sources{sourceName(GoldPrice::Source::Market),
                              sourceName(GoldPrice::Source::Typed),
                              sourceName(GoldPrice::Source::Mazaneh)};
    price.source =
        std::array{GoldPrice::Source::Market, GoldPrice::Source::Typed,
                   GoldPrice::Source::Mazaneh}[object.choice(QStringLiteral("source"), sources)];
    price.setAt = object.time(QStringLiteral("setAt"));
    if (price.source == GoldPrice::Source::Mazaneh)
        price.mazaneh = object.number(QStringLiteral("mazaneh"));
    return price;
}

std::optional<EstimateLine> readLine(Reader object) {
    const int kind = object.choice(QStringLiteral("kind"),
                                   {QStringLiteral("newPiece"), QStringLiteral("oldGold")});
    if (kind == 0) {
        NewPieceLine line;
        NewPieceInputs &in = line.inputs;
        in.description = object.text(QStringLiteral("description"));
        in.weight = object.number(QStringLiteral("weight"));
        in.purity = object.number(QStringLiteral("purity"));
        in.price = readPrice(object.child(QStringLiteral("price")));
        Reader wage = object.child(QStringLiteral("wage"));
        in.wage.kind = wage.choice(QStringLiteral("kind"), {wageKindName(Wage::Kind::Percent),
                                                            wageKindName(Wage::Kind::PerGram)})
                           ? Wage::Kind::PerGram
                           : Wage::Kind::Percent;
        in.wage.value = wage.number(QStringLiteral("value"));
        in.profitPercent = object.number(QStringLiteral("profitPercent"));
        in.taxPercent = object.number(QStringLiteral("taxPercent"));
        Reader printed = object.child(QStringLiteral("printed"));
        line.printed = {
            printed.figure(QStringLiteral("goldValue")), printed.figure(QStringLiteral("wage")),
            printed.figure(QStringLiteral("profit")), printed.figure(QStringLiteral("tax"))};
        const qint64 total = printed.figure(QStringLiteral("total"));
        if (!object.ok())
            return std::nullopt;
        if (total != line.printed.total())
            printed.fail(QStringLiteral("total"), QStringLiteral("is not the sum of its parts"));
        if (!NewPieceLine::accepts(in))
            object.fail(QStringLiteral("inputs"), QStringLiteral("cannot be priced"));
        return object.ok() ? std::optional<EstimateLine>(line) : std::nullopt;
    }
    OldGoldLine line;
    OldGoldInputs &in = line.inputs;
    in.description = object.text(QStringLiteral("description"));
    in.weight = object.number(QStringLiteral("weight"));
    in.purity = object.number(QStringLiteral("purity"));
    in.deductionPercent = object.number(QStringLiteral("deductionPercent"));
    in.price = readPrice(object.child(QStringLiteral("price")));
    line.printed.value = object.child(QStringLiteral("printed")).figure(QStringLiteral("value"));
    if (object.ok() && !OldGoldLine::accepts(in))
        object.fail(QStringLiteral("inputs"), QStringLiteral("cannot be priced"));
    return object.ok() ? std::optional<EstimateLine>(line) : std::nullopt;
}
} // namespace

QJsonObject EstimateDocument::toJsonObject(const Estimate &estimate) {
    QJsonArray lines;
    for (const EstimateLine &line : estimate.lines())
        lines.append(std::visit([](const auto &l) { return lineObject(l); }, line));
    const ShopDetails &shop = estimate.shop();
    return {{QStringLiteral("formatVersion"), formatVersion},
            {QStringLiteral("number"),
             estimate.number() ? QJsonValue(*estimate.number()) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("createdAt"), timeValue(estimate.createdAt())},
            {QStringLiteral("currency"), currencyName(estimate.currency())},
            {QStringLiteral("showMesghal"), estimate.showsMesghal()},
            {QStringLiteral("shop"), QJsonObject{{QStringLiteral("name"), shop.name},
                                                 {QStringLiteral("address"), shop.address},
                                                 {QStringLiteral("phone"), shop.phone},
                                                 {QStringLiteral("logoPath"), shop.logoPath}}},
            {QStringLiteral("customer"),
             QJsonObject{{QStringLiteral("name"), estimate.customer().name},
                         {QStringLiteral("phone"), estimate.customer().phone}}},
            {QStringLiteral("lines"), lines},
            {QStringLiteral("totals"), totalsObject(estimate.totals())}};
}

QByteArray EstimateDocument::toJson(const Estimate &estimate) {
    return QJsonDocument(toJsonObject(estimate)).toJson(QJsonDocument::Compact);
}

EstimateDocument::Read EstimateDocument::fromJson(const QByteArray &json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("not JSON: ") + parseError.errorString()};
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("not a JSON object")};
    return fromJsonObject(document.object());
}

EstimateDocument::Read EstimateDocument::fromJsonObject(const QJsonObject &object) {
    QString error;
    Reader root(error, QStringLiteral("estimate"), object);
    const QJsonValue version = object.value(QStringLiteral("formatVersion"));
    if (version.toInteger(-1) != formatVersion) {
        root.fail(QStringLiteral("formatVersion"), QStringLiteral("is not %1").arg(formatVersion));
        return {std::nullopt, error};
    }

    Estimate estimate;
    estimate._number = root.optionalWhole(QStringLiteral("number"));
    estimate._createdAt = root.time(QStringLiteral("createdAt"));
    estimate._currency =
        root.choice(QStringLiteral("currency"), currencyNames) ? Currency::Toman : Currency::Rial;
    estimate._showsMesghal = root.optionalFlag(QStringLiteral("showMesghal"));
    Reader shop = root.child(QStringLiteral("shop"));
    estimate._shop = {shop.text(QStringLiteral("name")), shop.text(QStringLiteral("address")),
                      shop.text(QStringLiteral("phone")), shop.text(QStringLiteral("logoPath"))};
    Reader customer = root.child(QStringLiteral("customer"));
    estimate._customer = {customer.text(QStringLiteral("name")),
                          customer.text(QStringLiteral("phone"))};
    const QJsonArray lines = root.array(QStringLiteral("lines"));
    for (qsizetype i = 0; i < lines.size() && root.ok(); ++i) {
        Reader line(error, root.path() + QStringLiteral(".lines[%1]").arg(i),
                    lines.at(i).toObject());
        if (!lines.at(i).isObject())
            root.fail(QStringLiteral("lines[%1]").arg(i), QStringLiteral("is not an object"));
        else if (const auto read = readLine(line))
            estimate._lines.append(*read);
    }
    Reader totals = root.child(QStringLiteral("totals"));
    const Currency totalsCurrency =
        totals.choice(QStringLiteral("currency"), currencyNames) ? Currency::Toman : Currency::Rial;
    const qint64 newPieces = totals.figure(QStringLiteral("newPieces"));
    const qint64 tax = totals.figure(QStringLiteral("tax"));
    const qint64 oldGold = totals.figure(QStringLiteral("oldGold"));
    const QJsonValue due =
        object.value(QStringLiteral("totals")).toObject().value(QStringLiteral("due"));
    if (!root.ok())
        return {std::nullopt, error};

    const EstimateTotals inRial = estimate.totals(Currency::Rial);
    if (inRial.newPieces > Estimate::maxAmountRial || inRial.oldGold > Estimate::maxAmountRial)
        root.fail(QStringLiteral("lines"), QStringLiteral("add up past the largest amount"));
    else if (totalsCurrency != estimate._currency ||
             estimate.totals() != EstimateTotals{totalsCurrency, newPieces, tax, oldGold} ||
             due.toInteger(-1 - Estimate::maxAmountRial) != newPieces - oldGold)
        root.fail(QStringLiteral("totals"), QStringLiteral("are not the sums of the lines"));
    if (!root.ok())
        return {std::nullopt, error};
    return {std::move(estimate), {}};
}
