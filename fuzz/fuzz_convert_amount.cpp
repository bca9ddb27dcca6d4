#include "estimate/number_text.h"
#include "fuzz_text.h"
#include "utils/persian_helper.h"

#include <cstdio>
#include <cstdlib>

// A currency switch turns any amount text into a readable, non-negative amount or leaves it.
// The first byte picks the direction (Rial to Toman or back).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const double factor = (data[0] & 1) ? 10.0 : 0.1;
    const QString text = fuzzText(data + 1, size - 1);
    const std::optional<QString> converted = convertAmountText(text, factor);
    if (!converted)
        return 0;
    if (converted->isEmpty())
        return 0;
    const std::optional<double> value = PersianHelper::lenientParse(*converted);
    if (!value || *value < 0 || converted->contains(u'-')) {
        std::fprintf(stderr, "text: %s\nfactor: %g\nconverted: %s\n", qPrintable(text), factor,
                     qPrintable(*converted));
        std::abort();
    }
    return 0;
}
