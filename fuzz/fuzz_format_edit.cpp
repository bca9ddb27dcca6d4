#include "fuzz_text.h"
#include "utils/persian_input_formatter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Any edit of a number field comes out as the formatter's fixed point (formatting it again
// changes nothing), without a minus sign, with its selection inside the text.
// Bytes: two selection bytes for the new value, a length byte splitting the old text from the
// new one, then the texts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3)
        return 0;
    const size_t oldLength = std::min<size_t>(data[2], size - 3);
    const TextFieldValue oldValue{fuzzText(data + 3, oldLength), 0, 0};
    const QString newText = fuzzText(data + 3 + oldLength, size - 3 - oldLength);
    // A text input's selection runs forwards: start <= end.
    const int first = int(data[0]) % (int(newText.size()) + 1);
    const int second = int(data[1]) % (int(newText.size()) + 1);
    const int start = std::min(first, second);
    const int end = std::max(first, second);
    const TextFieldValue newValue{newText, start, end};

    const PersianNumberFormatter formatter;
    const auto fail = [&](const char *what, const TextFieldValue &shown) {
        std::fprintf(stderr, "%s\nold: %s\nnew: %s [%d,%d]\nshown: %s [%d,%d]\n", what,
                     qPrintable(oldValue.text), qPrintable(newText), start, end,
                     qPrintable(shown.text), shown.selectionStart, shown.selectionEnd);
        std::abort();
    };
    const TextFieldValue shown = formatter.formatEditUpdate(oldValue, newValue);
    if (shown.text.contains(u'-') || shown.text.contains(u'\u2212'))
        fail("minus sign", shown);
    if (shown.selectionStart < 0 || shown.selectionEnd < shown.selectionStart ||
        shown.selectionEnd > shown.text.size())
        fail("selection outside the text", shown);
    const TextFieldValue again = formatter.formatEditUpdate(shown, shown);
    if (again.text != shown.text)
        fail(qPrintable("not a fixed point, again: " + again.text), shown);
    return 0;
}
