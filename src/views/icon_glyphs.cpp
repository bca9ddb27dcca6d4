#include "views/icon_glyphs.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct Entry {
    std::u16string_view name;
    char16_t codepoint;
};

// Sorted by name, for the binary search below.
constexpr std::array kGlyphs{
    Entry{u"account_balance", 0xe84f},
    Entry{u"add_circle_outline", 0xe148},
    Entry{u"arrow_downward", 0xe5db},
    Entry{u"arrow_drop_down", 0xe5c5},
    Entry{u"arrow_upward", 0xe5d8},
    Entry{u"attach_money", 0xe227},
    Entry{u"auto_awesome", 0xe65f},
    Entry{u"backup", 0xe864},
    Entry{u"check", 0xe5ca},
    Entry{u"close", 0xe5cd},
    Entry{u"construction", 0xea3c},
    Entry{u"contact_support", 0xe94c},
    Entry{u"content_copy", 0xe14d},
    Entry{u"content_cut", 0xe14e},
    Entry{u"date_range", 0xe916},
    Entry{u"delete_outline", 0xe92e},
    Entry{u"description", 0xe873},
    Entry{u"diamond", 0xead5},
    Entry{u"edit", 0xe3c9},
    Entry{u"error_outline", 0xe001},
    Entry{u"file_copy", 0xe173},
    Entry{u"folder", 0xe2c7},
    Entry{u"folder_open", 0xe2c8},
    Entry{u"handyman", 0xf10b},
    Entry{u"history", 0xe889},
    Entry{u"home", 0xe88a},
    Entry{u"image", 0xe3f4},
    Entry{u"inbox", 0xe156},
    Entry{u"info", 0xe88e},
    Entry{u"info_outline", 0xe88f},
    Entry{u"language", 0xe894},
    Entry{u"light_mode", 0xe518},
    Entry{u"menu", 0xe5d2},
    Entry{u"monitor_weight", 0xf039},
    Entry{u"more_vert", 0xe5d4},
    Entry{u"nightlight_round", 0xef5e},
    Entry{u"open_in_new", 0xe89e},
    Entry{u"payments", 0xef63},
    Entry{u"person_outline", 0xe7ff},
    Entry{u"phone", 0xe0cd},
    Entry{u"picture_as_pdf", 0xe415},
    Entry{u"playlist_add", 0xe03b},
    Entry{u"price_change", 0xf04a},
    Entry{u"print", 0xe8ad},
    Entry{u"public", 0xe80b},
    Entry{u"receipt", 0xe8b0},
    Entry{u"receipt_long", 0xef6e},
    Entry{u"recycling", 0xe760},
    Entry{u"save", 0xe161},
    Entry{u"scale", 0xeb5f},
    Entry{u"search", 0xe8b6},
    Entry{u"search_off", 0xea76},
    Entry{u"settings_backup_restore", 0xe8ba},
    Entry{u"storefront", 0xea12},
    Entry{u"support_agent", 0xf0e2},
    Entry{u"table_view", 0xf1be},
    Entry{u"undo", 0xe166},
    Entry{u"verified", 0xef76},
    Entry{u"verified_user", 0xe8e8},
    Entry{u"warning_amber", 0xf083},
};
static_assert(std::ranges::is_sorted(kGlyphs, {}, &Entry::name));

} // namespace

QString IconGlyphs::glyph(const QString &name) {
    const std::u16string_view key(reinterpret_cast<const char16_t *>(name.utf16()),
                                  static_cast<size_t>(name.size()));
    const auto *found = std::ranges::lower_bound(kGlyphs, key, {}, &Entry::name);
    if (found == kGlyphs.end() || found->name != key)
        return {};
    return QString(QChar(found->codepoint));
}

QStringList IconGlyphs::names() {
    QStringList names;
    names.reserve(qsizetype(kGlyphs.size()));
    for (const Entry &entry : kGlyphs)
        names.append(QString::fromUtf16(entry.name.data(), qsizetype(entry.name.size())));
    return names;
}
