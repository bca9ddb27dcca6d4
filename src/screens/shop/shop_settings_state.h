#pragma once

#include "estimate/shop_profile.h"
#include "views/banner_queue.h"
#include "views/open_file_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SettingsStore;

// The shop settings screen: what the shop's estimates carry at the top (name, address, phone,
// a logo) and how it takes old gold (its deduction and the purity assumed). The fields are
// edited freely and kept together by save(); the logo file is copied into the app's data when
// chosen, so the estimate never depends on where the original lies.
class ShopSettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY editsChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY editsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY editsChanged)
    Q_PROPERTY(QString deduction READ deduction WRITE setDeduction NOTIFY editsChanged)
    Q_PROPERTY(QString purity READ purity WRITE setPurity NOTIFY editsChanged)
    // Which purity chip is on: 750, 740, or neither for a typed purity.
    Q_PROPERTY(int purityChoice READ purityChoice NOTIFY editsChanged)
    Q_PROPERTY(QUrl logoUrl READ logoUrl NOTIFY editsChanged)
    Q_PROPERTY(bool hasLogo READ hasLogo NOTIFY editsChanged)
    Q_PROPERTY(QString deductionProblem READ deductionProblem NOTIFY editsChanged)
    Q_PROPERTY(QString purityProblem READ purityProblem NOTIFY editsChanged)
    Q_PROPERTY(bool changed READ changed NOTIFY editsChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY editsChanged)

    // Its words.
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    Q_PROPERTY(QString shopHeading READ shopHeading CONSTANT)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(QString addressLabel READ addressLabel CONSTANT)
    Q_PROPERTY(QString phoneLabel READ phoneLabel CONSTANT)
    Q_PROPERTY(QString logoHeading READ logoHeading CONSTANT)
    Q_PROPERTY(QString logoNote READ logoNote CONSTANT)
    Q_PROPERTY(QString chooseLogoText READ chooseLogoText CONSTANT)
    Q_PROPERTY(QString removeLogoText READ removeLogoText CONSTANT)
    Q_PROPERTY(QString noLogoText READ noLogoText CONSTANT)
    Q_PROPERTY(QString oldGoldHeading READ oldGoldHeading CONSTANT)
    Q_PROPERTY(QString deductionLabel READ deductionLabel CONSTANT)
    Q_PROPERTY(QString purityLabel READ purityLabel CONSTANT)
    Q_PROPERTY(QString typedPurityLabel READ typedPurityLabel CONSTANT)
    Q_PROPERTY(QString percentUnit READ percentUnit CONSTANT)
    Q_PROPERTY(QString purityUnit READ purityUnit CONSTANT)
    Q_PROPERTY(QVariantList purityChoices READ purityChoices CONSTANT)
    Q_PROPERTY(QString saveText READ saveText CONSTANT)
    Q_PROPERTY(QString saveTip READ saveTip CONSTANT)
    Q_PROPERTY(QString revertText READ revertText CONSTANT)

public:
    explicit ShopSettingsState(QObject *parent = nullptr);
    ~ShopSettingsState() override;

    // Tests give their own store and data folder; the app's are SettingsStore::instance() and
    // the app's data location.
    void setSettingsStore(std::shared_ptr<SettingsStore> store);
    void setDataFolder(const QString &folder);

    const QString &name() const { return _edits.details.name; }
    void setName(const QString &text);
    const QString &address() const { return _edits.details.address; }
    void setAddress(const QString &text);
    const QString &phone() const { return _edits.details.phone; }
    void setPhone(const QString &text);
    const QString &deduction() const { return _deduction; }
    void setDeduction(const QString &text);
    const QString &purity() const { return _purity; }
    void setPurity(const QString &text);
    int purityChoice() const;
    QUrl logoUrl() const;
    bool hasLogo() const { return !_edits.details.logoPath.isEmpty(); }
    QString deductionProblem() const;
    QString purityProblem() const;
    bool changed() const;
    bool canSave() const;

    static QString title() { return QStringLiteral("تنظیمات فروشگاه"); }
    static QString intro() {
        return QStringLiteral("آنچه بالای هر برآورد چاپ می‌شود "
                              "و روش خرید طلای کهنه در فروشگاه شما.");
    }
    static QString shopHeading() { return QStringLiteral("مشخصات فروشگاه"); }
    static QString nameLabel() { return QStringLiteral("نام فروشگاه"); }
    static QString addressLabel() { return QStringLiteral("نشانی"); }
    static QString phoneLabel() { return QStringLiteral("تلفن"); }
    static QString logoHeading() { return QStringLiteral("نشان فروشگاه"); }
    static QString logoNote() {
        return QStringLiteral(
            "فایل PNG یا SVG، حداکثر ۲ مگابایت؛ "
            "نسخه‌ای از آن نزد برنامه نگه داشته می‌شود.");
    }
    static QString chooseLogoText() { return QStringLiteral("انتخاب فایل نشان"); }
    static QString removeLogoText() { return QStringLiteral("حذف نشان"); }
    static QString noLogoText() { return QStringLiteral("بدون نشان"); }
    static QString oldGoldHeading() { return QStringLiteral("خرید طلای کهنه"); }
    static QString deductionLabel() { return QStringLiteral("کسر از ارزش طلای کهنه"); }
    static QString purityLabel() {
        return QStringLiteral("عیار پیش‌فرض طلای کهنه");
    }
    static QString typedPurityLabel() { return QStringLiteral("عیار دیگر"); }
    static QString percentUnit() { return QStringLiteral("درصد"); }
    static QString purityUnit() { return QStringLiteral("عیار"); }
    static QVariantList purityChoices();
    static QString saveText() { return QStringLiteral("ذخیره"); }
    static QString saveTip() { return QStringLiteral("ذخیره (Ctrl+S)"); }
    static QString revertText() { return QStringLiteral("بازگشت به ذخیره‌شده"); }

    // Each choice: 750 or 740.
    Q_INVOKABLE void choosePurity(int purity);
    // Shows the open dialog (logoDialogRequested) for a PNG or SVG file.
    Q_INVOKABLE void chooseLogo();
    // Copies the file into the app's data and shows it; kept on save.
    Q_INVOKABLE void useLogo(const QString &path);
    Q_INVOKABLE void removeLogo();
    // Keeps every field; the banner says how it went.
    Q_INVOKABLE void save();
    // Back to what is kept.
    Q_INVOKABLE void revert();

    // The largest logo file taken.
    static constexpr qint64 largestLogo = 2 * 1024 * 1024;
    // Copies a PNG or SVG logo into `folder` under a new name; the copy's path, or empty with
    // `error` (in Persian) set.
    static QString importLogo(const QString &source, const QString &folder, QString *error);

signals:
    void editsChanged();
    void logoDialogRequested(OpenFileState *open);
    void bannerRequested(const QString &text, BannerQueue::Kind kind);

private:
    void load();
    void edited();
    std::optional<double> deductionValue() const;
    std::optional<double> purityValue() const;
    QString dataFolder() const;
    // Removes the logo copies made here, but for `kept`.
    void dropCopiesBut(const QString &kept);

    std::shared_ptr<SettingsStore> _store;
    QString _dataFolder;
    ShopProfile _saved;
    ShopProfile _edits; // numbers are kept as typed below
    QString _deduction;
    QString _purity;
    QPointer<OpenFileState> _open; // a child, kept until the next dialog is asked for
    QStringList _copies;           // logo copies made here, not yet kept or dropped
};
