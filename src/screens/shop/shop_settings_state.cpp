#include "screens/shop/shop_settings_state.h"

#include "estimate/number_text.h"
#include "platform/settings_store.h"
#include "utils/persian_helper.h"
#include "views/open_file_state.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString logoPrefix = QStringLiteral("shop-logo-");

QString numberText(double value) {
    return PersianHelper::toPersian(QString::number(value, 'g', 15));
}

// Reads the image's kind from its first bytes, not its name: a renamed JPEG is not a PNG.
QByteArray imageKind(const QString &path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if ((format == "png" || format == "svg") && reader.canRead() && reader.size().isValid() &&
        !reader.size().isEmpty())
        return format;
    return {};
}

} // namespace

ShopSettingsState::ShopSettingsState(QObject *parent)
    : QObject(parent)
    , _store(SettingsStore::instance()) {
    load();
}

// Copies made here and never kept would be read by nothing.
ShopSettingsState::~ShopSettingsState() {
    dropCopiesBut(_saved.details.logoPath);
}

void ShopSettingsState::dropCopiesBut(const QString &kept) {
    for (const QString &copy : std::as_const(_copies))
        if (copy != kept)
            QFile::remove(copy);
    _copies.clear();
}

void ShopSettingsState::setSettingsStore(std::shared_ptr<SettingsStore> store) {
    _store = std::move(store);
    load();
}

void ShopSettingsState::setDataFolder(const QString &folder) {
    _dataFolder = folder;
}

QString ShopSettingsState::dataFolder() const {
    return _dataFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                 : _dataFolder;
}

void ShopSettingsState::load() {
    _saved = ShopProfile::load(*_store);
    // A logo whose file has gone is shown as none rather than as a broken picture.
    if (!_saved.details.logoPath.isEmpty() && !QFileInfo(_saved.details.logoPath).isFile())
        _saved.details.logoPath.clear();
    _edits = _saved;
    _deduction = numberText(_saved.oldGoldDeduction);
    _purity = numberText(_saved.oldGoldPurity);
    emit editsChanged();
}

void ShopSettingsState::revert() {
    dropCopiesBut(_saved.details.logoPath);
    load();
}

void ShopSettingsState::edited() {
    emit editsChanged();
}

void ShopSettingsState::setName(const QString &text) {
    if (_edits.details.name != text) {
        _edits.details.name = text;
        edited();
    }
}

void ShopSettingsState::setAddress(const QString &text) {
    if (_edits.details.address != text) {
        _edits.details.address = text;
        edited();
    }
}

void ShopSettingsState::setPhone(const QString &text) {
    if (_edits.details.phone != text) {
        _edits.details.phone = text;
        edited();
    }
}

void ShopSettingsState::setDeduction(const QString &text) {
    if (_deduction != text) {
        _deduction = text;
        edited();
    }
}

void ShopSettingsState::setPurity(const QString &text) {
    if (_purity != text) {
        _purity = text;
        edited();
    }
}

QVariantList ShopSettingsState::purityChoices() {
    QVariantList list;
    const std::pair<int, QString> choices[] = {{750, QStringLiteral("۱۸ عیار (۷۵۰)")},
                                               {740, QStringLiteral("کارکرده (۷۴۰)")}};
    for (const auto &[purity, text] : choices)
        list.append(QVariantMap{{QStringLiteral("value"), purity}, {QStringLiteral("text"), text}});
    return list;
}

void ShopSettingsState::choosePurity(int purity) {
    setPurity(numberText(purity));
}

int ShopSettingsState::purityChoice() const {
    const auto value = purityValue();
    return value && (*value == 750 || *value == 740) ? int(*value) : 0;
}

std::optional<double> ShopSettingsState::deductionValue() const {
    if (_deduction.trimmed().isEmpty())
        return 0.0;
    const auto value = PersianHelper::lenientParse(_deduction);
    if (!value || !(*value >= 0 && *value <= 100))
        return std::nullopt;
    return value;
}

std::optional<double> ShopSettingsState::purityValue() const {
    const auto value = PersianHelper::lenientParse(_purity);
    if (!value || !(*value > 0 && *value <= 1000))
        return std::nullopt;
    return value;
}

QString ShopSettingsState::deductionProblem() const {
    return deductionValue() ? QString() : QStringLiteral("کسر باید بین ۰ تا ۱۰۰ درصد باشد");
}

QString ShopSettingsState::purityProblem() const {
    return purityValue() ? QString() : QStringLiteral("عیار باید بیشتر از ۰ و تا ۱۰۰۰ باشد");
}

bool ShopSettingsState::canSave() const {
    return changed() && deductionValue() && purityValue();
}

bool ShopSettingsState::changed() const {
    ShopProfile now = _edits;
    now.oldGoldDeduction = deductionValue().value_or(-1);
    now.oldGoldPurity = purityValue().value_or(-1);
    return now != _saved;
}

QUrl ShopSettingsState::logoUrl() const {
    return hasLogo() ? QUrl::fromLocalFile(_edits.details.logoPath) : QUrl();
}

void ShopSettingsState::chooseLogo() {
    if (_open && !_open->finished())
        return; // its dialog is still open
    // The last dialog's state stays until now: that dialog may still be closing on it.
    if (_open)
        _open->deleteLater();
    auto *open = new OpenFileState({chooseLogoText(),
                                    {QStringLiteral("png"), QStringLiteral("svg")},
                                    QStringLiteral("shop_logo_folder")},
                                   _store, this);
    _open = open;
    connect(open, &OpenFileState::chosen, this, &ShopSettingsState::useLogo);
    emit logoDialogRequested(open);
}

void ShopSettingsState::useLogo(const QString &path) {
    QString error;
    const QString copy = importLogo(path, dataFolder(), &error);
    if (copy.isEmpty()) {
        emit bannerRequested(error, BannerQueue::Kind::Error);
        return;
    }
    _copies.append(copy);
    _edits.details.logoPath = copy;
    edited();
}

void ShopSettingsState::removeLogo() {
    if (!hasLogo())
        return;
    _edits.details.logoPath.clear();
    edited();
}

QString ShopSettingsState::importLogo(const QString &source, const QString &folder,
                                      QString *error) {
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return QString();
    };
    const QFileInfo info(source);
    if (!info.isFile())
        return fail(QStringLiteral("فایل نشان پیدا نشد"));
    if (info.size() > largestLogo)
        return fail(QStringLiteral("فایل نشان بیش از ۲ مگابایت است"));
    const QByteArray kind = imageKind(source);
    if (kind.isEmpty())
        return fail(QStringLiteral("این فایل تصویر PNG یا SVG خوانا نیست"));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("فایل نشان خوانده نشد"));
    const QByteArray bytes = in.read(largestLogo + 1);
    if (bytes.size() > largestLogo)
        return fail(QStringLiteral("فایل نشان بیش از ۲ مگابایت است"));
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("پوشهٔ داده‌های برنامه ساخته نشد"));
    // A new name for each copy: an estimate made earlier keeps the logo it was given.
    const QString stem = logoPrefix + QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString suffix = u'.' + QString::fromLatin1(kind);
    QString target = QDir(folder).filePath(stem + suffix);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QDir(folder).filePath(stem + u'-' + QString::number(n) + suffix);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(QStringLiteral("نسخهٔ فایل نشان نوشته نشد"));
    return target;
}

void ShopSettingsState::save() {
    const auto deduction = deductionValue();
    const auto purity = purityValue();
    if (!deduction || !purity)
        return;
    ShopProfile profile = _edits;
    profile.oldGoldDeduction = *deduction;
    profile.oldGoldPurity = *purity;
    if (const QString error = profile.save(*_store); !error.isEmpty()) {
        emit bannerRequested(QStringLiteral("تنظیمات فروشگاه ذخیره نشد: ") + error,
                             BannerQueue::Kind::Error);
        return;
    }
    dropCopiesBut(profile.details.logoPath);
    load();
    emit bannerRequested(QStringLiteral("تنظیمات فروشگاه ذخیره شد"), BannerQueue::Kind::Success);
}
