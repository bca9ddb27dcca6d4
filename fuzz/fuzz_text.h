#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// Fuzzer bytes as text: read as UTF-8 (invalid sequences become U+FFFD, as a paste might),
// plus a handful of code points that the number rules treat specially, picked by byte value,
// so that short inputs reach Persian and Arabic digits and separators.
inline QString fuzzText(const uint8_t *data, size_t size) {
    static const char16_t special[] = {u'\u06F0', u'\u06F9', u'\u0660', u'\u0669', u'\u066B',
                                       u'\u066C', u'\u060C', u'\u2212', u'\u200C', u'\u00A0'};
    QString text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] >= 0xF6) { // ten top byte values stand for the special code points
            text += QChar(special[data[i] - 0xF6]);
            continue;
        }
        size_t end = i;
        while (end < size && data[end] < 0xF6)
            ++end;
        text += QString::fromUtf8(reinterpret_cast<const char *>(data + i), qsizetype(end - i));
        i = end - 1;
    }
    return text;
}
