#pragma once

#include <QtGlobal>

#include <string_view>

// Where the app reaches the service, and how the app makes itself known there.
namespace Api {

inline constexpr char pricePath[] = "/api/sync_data.php";
inline constexpr char contactPath[] = "/api/contact_submit.php";

// Every request of the app carries the app key in this header. The key is compiled into the
// app and configured on the service; both refuse a key of another form.
inline constexpr char appKeyHeader[] = "X-App-Auth";
inline constexpr qsizetype appKeyLength = 25;

// appKeyLength characters of [A-Za-z0-9_].
constexpr bool isWellFormedAppKey(std::string_view key) {
    if (key.size() != std::size_t(appKeyLength))
        return false;
    for (const char c : key) {
        const bool allowed =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace Api
