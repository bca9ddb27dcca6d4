#include "screens/contact/contact_us_screen_state.h"

#include "screens/update_property.h"

#include "services/contact_api.h"
#include "services/service_endpoint.h"

#include "protocol/contact_limits.h"
#include "protocol/contact_text.h"

#include <QTimer>
#include <algorithm>

namespace {
const QString fillAllFields = QStringLiteral("لطفاً تمام فیلدها را پر کنید");
const QString trapSent = QStringLiteral("پیام شما با موفقیت ارسال شد");
const QString messageReceived =
    QStringLiteral("پیام شما با موفقیت ثبت شد و توسط مدیریت بررسی خواهد شد");
const QString connectionFailed =
    QStringLiteral("خطا در برقراری ارتباط با سرور. لطفاً دوباره تلاش کنید.");

// The host alone: the website is its root page, whatever port the service may use.
QString domainOf(const QString &hostAndPort) {
    return QUrl(QStringLiteral("https://") + hostAndPort).host();
}

// An edit from `before` to `after`, kept within `limit` characters the way a field with a
// maximum length keeps it: what the edit added is cut, what was there stays.
QString limitedEdit(const QString &before, const QString &after, qsizetype limit) {
    if (ContactText::characterCount(after) <= limit)
        return after;
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    if (prefix > 0 && after[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (suffix > 0 && after[after.size() - suffix].isLowSurrogate())
        --suffix;
    const QStringView head = QStringView(after).left(prefix);
    const QStringView tail = QStringView(after).right(suffix);
    const qsizetype room =
        limit - ContactText::characterCount(head) - ContactText::characterCount(tail);
    if (room < 0) // the text before was already too long: keep its beginning
        return ContactText::firstCharacters(after, limit).toString();
    const QStringView added = QStringView(after).mid(prefix, after.size() - prefix - suffix);
    return head.toString() + ContactText::firstCharacters(added, room).toString() + tail.toString();
}

// Stores a field's text, at most `limit` characters and without the characters the service
// refuses. A text cut short or cleaned is announced even when what is stored did not change, so
// the field shows what will be sent.
template <typename Signal>
void storeText(ContactUsScreenState *state, QString &field, const QString &text, qsizetype limit,
               Signal changed) {
    const QString kept = limitedEdit(field, ContactText::withoutRefusedCharacters(text), limit);
    if (!updateProperty(state, field, kept, changed) && kept != text)
        emit(state->*changed)();
}
} // namespace

ContactUsScreenState::ContactUsScreenState(QObject *parent)
    : QObject(parent)
    , _websiteDomain(domainOf(ServiceEndpoint::web().hostAndPort))
    , _contactApi(std::make_unique<ContactApi>()) {}

ContactUsScreenState::~ContactUsScreenState() = default;

void ContactUsScreenState::setName(const QString &text) {
    storeText(this, _name, text, ContactLimits::name, &ContactUsScreenState::nameChanged);
}

void ContactUsScreenState::setEmail(const QString &text) {
    storeText(this, _email, text, ContactLimits::email, &ContactUsScreenState::emailChanged);
}

void ContactUsScreenState::setMessage(const QString &text) {
    storeText(this, _message, text, ContactLimits::message, &ContactUsScreenState::messageChanged);
}

void ContactUsScreenState::setHoneypot(const QString &text) {
    // A filler's text is never sent, so any length will do.
    updateProperty(this, _honeypot, text, &ContactUsScreenState::honeypotChanged);
}

QUrl ContactUsScreenState::websiteAddress() const {
    return QUrl(QStringLiteral("https://") + _websiteDomain + QLatin1Char('/'));
}

void ContactUsScreenState::submitMessage() {
    if (_isSending)
        return;

    const QString name = _name.trimmed();
    const QString email = _email.trimmed();
    const QString message = _message.trimmed();
    if (name.isEmpty() || email.isEmpty() || message.isEmpty()) {
        emit bannerRequested(fillAllFields, BannerQueue::Kind::Error);
        return;
    }

    // Only form fillers see the trap field: pretend to send, send nothing.
    if (!_honeypot.isEmpty()) {
        setSending(true);
        QTimer::singleShot(trapPause, this, [this] {
            setSending(false);
            clearFields(true);
            emit bannerRequested(trapSent, BannerQueue::Kind::Success);
        });
        return;
    }

    setSending(true);
    _contactApi->submit({name, email, message}, this, [this](bool ok) {
        if (ok) {
            clearFields(false);
            emit bannerRequested(messageReceived, BannerQueue::Kind::Info);
        } else {
            emit bannerRequested(connectionFailed, BannerQueue::Kind::Error);
        }
        setSending(false);
    });
}

void ContactUsScreenState::setContactApi(std::unique_ptr<ContactApi> api) {
    _contactApi = std::move(api);
}

void ContactUsScreenState::clearFields(bool withTrap) {
    setName({});
    setEmail({});
    setMessage({});
    if (withTrap)
        setHoneypot({});
}

void ContactUsScreenState::setSending(bool sending) {
    updateProperty(this, _isSending, sending, &ContactUsScreenState::isSendingChanged);
}
