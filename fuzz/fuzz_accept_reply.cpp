#include "services/gold_api.h"

#include <algorithm>
#include <cstdlib>

// Any reply is either accepted with a believable price (one that rounds to at least a Rial
// and stays within what an amount can hold) or refused with a message.
// Bytes: two for the status code (0..65535, beyond HTTP's range too), one for the length of
// the Content-Type, the Content-Type, then the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3)
        return 0;
    const int status = data[0] << 8 | data[1];
    const size_t typeLength = std::min<size_t>(data[2], size - 3);
    const QByteArray contentType(reinterpret_cast<const char *>(data + 3), qsizetype(typeLength));
    const QByteArray body(reinterpret_cast<const char *>(data + 3 + typeLength),
                          qsizetype(size - 3 - typeLength));
    const GoldPriceResult result = GoldApi::acceptReply(status, contentType, body);
    if (result.price) {
        if (!(*result.price >= GoldApi::minPrice && *result.price <= GoldApi::maxPrice) ||
            !result.error.isEmpty())
            std::abort();
    } else if (result.error.isEmpty()) {
        std::abort();
    }
    return 0;
}
