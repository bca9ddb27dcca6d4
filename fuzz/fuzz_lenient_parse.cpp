#include "fuzz_text.h"
#include "utils/persian_helper.h"

#include <cmath>
#include <cstdlib>

// Whatever a field holds, its lenient reading is a number that is neither NaN nor negative.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::optional<double> value = PersianHelper::lenientParse(fuzzText(data, size));
    if (value && (std::isnan(*value) || *value < 0))
        std::abort();
    return 0;
}
