#include "screens/contact_us_screen_state.h"

#include "services/contact_api.h"
#include "services/service_endpoint.h"

#include <QTimer>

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
} // namespace

ContactUsScreenState::ContactUsScreenState(QObject *parent)
    : QObject(parent)
    , m_nameController(new TextController(this))
    , m_emailController(new TextController(this))
    , m_messageController(new TextController(this))
    , m_honeypotController(new TextController(this))
    , m_websiteDomain(domainOf(ServiceEndpoint::web().hostAndPort))
    , m_contactApi(std::make_unique<ContactApi>()) {}

ContactUsScreenState::~ContactUsScreenState() = default;

QUrl ContactUsScreenState::websiteAddress() const {
    return QUrl(QStringLiteral("https://") + m_websiteDomain + QLatin1Char('/'));
}

void ContactUsScreenState::submitMessage() {
    if (m_isSending)
        return;

    const QString name = m_nameController->text().trimmed();
    const QString email = m_emailController->text().trimmed();
    const QString message = m_messageController->text().trimmed();
    if (name.isEmpty() || email.isEmpty() || message.isEmpty()) {
        emit messageRequested(fillAllFields, MessageBarQueue::Kind::Error);
        return;
    }

    // Only form fillers see the trap field: pretend to send, send nothing.
    if (!m_honeypotController->text().isEmpty()) {
        setSending(true);
        QTimer::singleShot(trapPause, this, [this] {
            setSending(false);
            for (TextController *field :
                 {m_nameController, m_emailController, m_messageController, m_honeypotController})
                field->clear();
            emit messageRequested(trapSent, MessageBarQueue::Kind::Success);
        });
        return;
    }

    setSending(true);
    m_contactApi->submit({name, email, message}, this, [this](bool ok) {
        if (ok) {
            for (TextController *field : {m_nameController, m_emailController, m_messageController})
                field->clear();
            emit messageRequested(messageReceived, MessageBarQueue::Kind::Floating);
        } else {
            emit messageRequested(connectionFailed, MessageBarQueue::Kind::Error);
        }
        setSending(false);
    });
}

void ContactUsScreenState::setContactApi(std::unique_ptr<ContactApi> api) {
    m_contactApi = std::move(api);
}

void ContactUsScreenState::setSending(bool sending) {
    if (m_isSending == sending)
        return;
    m_isSending = sending;
    emit isSendingChanged();
}
