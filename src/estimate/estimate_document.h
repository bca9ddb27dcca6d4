#pragma once

#include "estimate/estimate.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// An estimate as a JSON document, the form the history store keeps: every input, the price
// and its time, the shop and the customer, and every figure and total as printed, so a
// reopened estimate prints the page it printed before.
//
// Numbers keep their exact double (Qt writes the shortest text that reads back to the same
// double) and figures are whole integers; times are UTC, ISO 8601 with milliseconds.
class EstimateDocument {
public:
    // Written in "formatVersion"; a reader refuses a later version rather than drop what it
    // does not know.
    static constexpr int formatVersion = 1;

    static QJsonObject toJsonObject(const Estimate &estimate);
    // Compact UTF-8 JSON.
    static QByteArray toJson(const Estimate &estimate);

    struct Read {
        std::optional<Estimate> estimate; // when the document was read
        QString error;                    // otherwise what is wrong with it, for the log
    };
    // Refuses a document that is not one of ours, names a later format, holds a value out of
    // range or whose totals are not the sums of its lines.
    static Read fromJson(const QByteArray &json);
    static Read fromJsonObject(const QJsonObject &object);
};
