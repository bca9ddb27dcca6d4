#include "protocol/contact_text.h"
#include "screens/contact/contact_us_screen_state.h"
#include "services/contact_api.h"
#include "test_https_server.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Kind = BannerQueue::Kind;

namespace {
const QString fillAllFields = u"لطفاً تمام فیلدها را پر کنید"_qs;
const QString trapSent = u"پیام شما با موفقیت ارسال شد"_qs;
const QString messageReceived = u"پیام شما با موفقیت ثبت شد و توسط مدیریت بررسی خواهد شد"_qs;
const QString connectionFailed = u"خطا در برقراری ارتباط با سرور. لطفاً دوباره تلاش کنید."_qs;

// A client that records what it is asked to send and answers only when the test says so.
class ScriptedContactApi : public ContactApi {
public:
    ScriptedContactApi()
        : ContactApi(ServiceEndpoint{u"unused.invalid"_qs, {}}) {}

    void submit(const ContactMessage &message, QObject *context,
                std::function<void(bool ok)> done) override {
        sent << message;
        _pending = {context, std::move(done)};
    }

    void answer(bool ok) {
        auto [context, done] = std::exchange(_pending, {});
        QVERIFY(done);
        if (context)
            done(ok);
    }

    QList<ContactMessage> sent;

private:
    std::pair<QPointer<QObject>, std::function<void(bool)>> _pending;
};

struct Form {
    QString name, email, message, honeypot;
    friend bool operator==(const Form &, const Form &) = default;
};

char *toString(const Form &form) {
    return QTest::toString(
        QStringList{form.name, form.email, form.message, form.honeypot}.join(u'|'));
}

// The state with its bars recorded as "<kind>: <text>" and its fields as they stand.
struct Screen {
    Screen(const Screen &) = delete; // the bar recorder holds on to this
    explicit Screen(std::unique_ptr<ContactApi> api = {}) {
        QObject::connect(state.get(), &ContactUsScreenState::bannerRequested, state.get(),
                         [this](const QString &text, Kind kind) {
                             bars << QString::fromLatin1(
                                         QMetaEnum::fromType<Kind>().valueToKey(int(kind))) +
                                         u": "_qs + text;
                         });
        if (api)
            state->setContactApi(std::move(api));
    }

    void fill(const Form &form) {
        state->setName(form.name);
        state->setEmail(form.email);
        state->setMessage(form.message);
        state->setHoneypot(form.honeypot);
    }

    Form fields() const {
        return {state->name(), state->email(), state->message(), state->honeypot()};
    }

    std::unique_ptr<ContactUsScreenState> state = std::make_unique<ContactUsScreenState>();
    QStringList bars;
};

Screen scriptedScreen(ScriptedContactApi *&api) {
    auto owned = std::make_unique<ScriptedContactApi>();
    api = owned.get();
    return Screen(std::move(owned));
}

const Form filled{
    u"  علی رضایی "_qs, u"\tali@test.example\n"_qs, u"\n سلام، قیمت ۱۸ عیار؟  "_qs, {}};
} // namespace

Q_DECLARE_METATYPE(Form)

class TestContactUsScreenState : public QObject {
    Q_OBJECT

private slots:
    void blankFieldStopsBeforeTrapAndSending_data() {
        QTest::addColumn<Form>("form");
        QTest::newRow("all empty") << Form{};
        QTest::newRow("name blank") << Form{{}, u"a@b.example"_qs, u"Hi"_qs, {}};
        QTest::newRow("e-mail only spaces") << Form{u"Ali"_qs, u"   "_qs, u"Hi"_qs, {}};
        QTest::newRow("message only white space")
            << Form{u"Ali"_qs, u"a@b.example"_qs, u" \t\n\u00A0"_qs, {}};
        QTest::newRow("trap filled but a field blank")
            << Form{u"Ali"_qs, u" "_qs, u"Hi"_qs, u"bot"_qs};
    }

    void blankFieldStopsBeforeTrapAndSending() {
        QFETCH(Form, form);
        ScriptedContactApi *api;
        Screen screen = scriptedScreen(api);
        QSignalSpy sending(screen.state.get(), &ContactUsScreenState::isSendingChanged);
        screen.fill(form);

        screen.state->submitMessage();

        QCOMPARE(screen.bars, QStringList{u"Error: "_qs + fillAllFields});
        QCOMPARE(sending.count(), 0);
        QCOMPARE(screen.fields(), form);
        QVERIFY(api->sent.isEmpty());
    }

    void filledTrapPretendsToSendAndClearsAll_data() {
        QTest::addColumn<QString>("honeypot");
        QTest::newRow("a single space") << u" "_qs;
        QTest::newRow("a link") << u"http://spam.example"_qs;
    }

    void filledTrapPretendsToSendAndClearsAll() {
        QFETCH(QString, honeypot);
        ScriptedContactApi *api;
        Screen screen = scriptedScreen(api);
        screen.fill({u"Ali"_qs, u"a@b.example"_qs, u"Hi"_qs, honeypot});

        screen.state->submitMessage();
        QVERIFY(screen.state->isSending());
        screen.state->submitMessage(); // pressed again while it "sends"
        QVERIFY(screen.bars.isEmpty());

        QTRY_VERIFY(!screen.state->isSending());
        QCOMPARE(screen.fields(), Form{});
        QCOMPARE(screen.bars, QStringList{u"Success: "_qs + trapSent});
        QVERIFY(api->sent.isEmpty());
    }

    void answerDecidesBarAndFields_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<Form>("fieldsAfter");
        QTest::newRow("accepted") << true << u"Info: "_qs + messageReceived << Form{};
        QTest::newRow("failed") << false << u"Error: "_qs + connectionFailed << filled;
    }

    void answerDecidesBarAndFields() {
        QFETCH(bool, ok);
        QFETCH(QString, bar);
        QFETCH(Form, fieldsAfter);
        ScriptedContactApi *api;
        Screen screen = scriptedScreen(api);
        screen.fill(filled);

        screen.state->submitMessage();
        QVERIFY(screen.state->isSending());
        screen.state->submitMessage(); // the second press while sending
        QCOMPARE(api->sent.size(), 1);
        QCOMPARE(api->sent[0].name, u"علی رضایی"_qs);
        QCOMPARE(api->sent[0].email, u"ali@test.example"_qs);
        QCOMPARE(api->sent[0].message, u"سلام، قیمت ۱۸ عیار؟"_qs);
        QVERIFY(screen.bars.isEmpty());

        api->answer(ok);

        QVERIFY(!screen.state->isSending());
        QCOMPARE(screen.bars, QStringList{bar});
        QCOMPARE(screen.fields(), fieldsAfter);

        screen.state->submitMessage(); // usable again
        QCOMPARE(api->sent.size(), ok ? 1 : 2);
    }

    void leavingDuringTrapPauseEndsQuietly() {
        ScriptedContactApi *api;
        Screen screen = scriptedScreen(api);
        screen.fill({u"Ali"_qs, u"a@b.example"_qs, u"Hi"_qs, u" "_qs});
        screen.state->submitMessage();

        screen.state.reset();

        QTest::qWait(int(ContactUsScreenState::trapPause.count()) + 200);
        QVERIFY(screen.bars.isEmpty());
    }

    // The fields stop at the longest texts the service accepts, counted in characters as the
    // service counts them; a text cut short is announced so the field shows what is kept.
    void fieldsStopAtTheServicesLimits_data() {
        QTest::addColumn<int>("field"); // 0 name, 1 e-mail, 2 message
        QTest::addColumn<int>("limit");
        QTest::newRow("name") << 0 << 200;
        QTest::newRow("e-mail") << 1 << 320;
        QTest::newRow("message") << 2 << 10000;
    }

    void fieldsStopAtTheServicesLimits() {
        QFETCH(int, field);
        QFETCH(int, limit);
        ContactUsScreenState state;
        const auto set = [&](const QString &text) {
            field == 0   ? state.setName(text)
            : field == 1 ? state.setEmail(text)
                         : state.setMessage(text);
        };
        const auto get = [&] {
            return field == 0 ? state.name() : field == 1 ? state.email() : state.message();
        };
        const char *signal = field == 0   ? SIGNAL(nameChanged())
                             : field == 1 ? SIGNAL(emailChanged())
                                          : SIGNAL(messageChanged());
        QSignalSpy changed(&state, signal);

        const QString full = QString(limit, u'ب');
        set(full);
        QCOMPARE(get(), full);
        set(u"ج"_qs + full); // typed at the start of a full field
        QCOMPARE(get(), full);
        set(full.left(limit / 2) + u"ج"_qs + full.mid(limit / 2)); // and in its middle
        QCOMPARE(get(), full);
        QCOMPARE(changed.count(), 3); // the field is told to drop what it took in

        // A paste is cut to the room left, where it went in; what was there stays.
        const QString almost = QString(limit - 2, u'ب');
        set(almost);
        set(u"12345"_qs + almost);
        QCOMPARE(get(), u"12"_qs + almost);

        // A character outside the first plane is one character, and is never cut in half.
        const QString emoji = u"\U0001F4B0"_qs;
        set({});
        set(QString(limit - 1, u'a') + emoji + emoji);
        QCOMPARE(get(), QString(limit - 1, u'a') + emoji);
    }

    // What the service would refuse never reaches a field, typed or pasted: the field shows
    // exactly what will be sent.
    void fieldsDropWhatTheServiceRefuses_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const QChar high(char16_t(0xd83d));
        const QChar low(char16_t(0xdcb0));
        QTest::newRow("NUL inside") << u"سلام"_qs + QChar::Null + u"دنیا"_qs << u"سلامدنیا"_qs;
        QTest::newRow("only NUL") << QString(QChar::Null) << QString();
        QTest::newRow("lone high surrogate") << u"a"_qs + high + u"b"_qs << u"ab"_qs;
        QTest::newRow("lone low surrogate") << QString(low) + u"ab"_qs << u"ab"_qs;
        QTest::newRow("a pair stays") << u"a"_qs + high + low + QChar::Null << u"a"_qs + high + low;
        QTest::newRow("tab and newline stay") << u"a\tb\nc"_qs << u"a\tb\nc"_qs;
    }

    void fieldsDropWhatTheServiceRefuses() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        ContactUsScreenState state;
        QSignalSpy changed(&state, &ContactUsScreenState::messageChanged);
        state.setMessage(pasted);
        QCOMPARE(state.message(), kept);
        QVERIFY(!ContactText::holdsRefusedCharacter(state.message()));
        // Told even when nothing was kept, so the field drops what it took in.
        QCOMPARE(changed.count(), 1);
        state.setName(pasted);
        QCOMPARE(state.name(), kept);
    }

    void aMessageAtEveryLimitIsAccepted() {
        TestHttpsServer server;
        server.setReply(CannedReply::json({}));
        Screen screen(std::make_unique<ContactApi>(server.endpoint()));
        screen.fill({QString(500, u'ن'), QString(400, u'e'), QString(20000, u'پ'), {}});

        screen.state->submitMessage();

        QTRY_VERIFY(!screen.state->isSending());
        QCOMPARE(screen.bars, QStringList{u"Info: "_qs + messageReceived});
        const ContactMessage sent =
            ContactMessage{QString(200, u'ن'), QString(320, u'e'), QString(10000, u'پ')};
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().body, ContactApi::document(sent));
    }

    // Against a local HTTPS server.

    void serverReplyDecidesOutcome_data() {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("200 with a JSON body") << CannedReply::json(R"({"status":"ok"})") << true;
        QTest::newRow("200 with an error text") << CannedReply::json("error: failed") << true;
        QTest::newRow("200 with no body") << CannedReply::json({}) << true;
        QTest::newRow("201") << CannedReply::json(R"({"status":"ok"})", 201) << false;
        QTest::newRow("204") << CannedReply::json({}, 204) << false;
        QTest::newRow("500") << CannedReply::json("oops", 500) << false;
        CannedReply dropped = CannedReply::json(QByteArray(200, 'x'));
        dropped.dropAfter = 10;
        QTest::newRow("connection dropped mid-reply") << dropped << false;
        CannedReply late = CannedReply::json(R"({"status":"ok"})");
        late.delay = 3s;
        QTest::newRow("no reply within the time limit") << late << false;
    }

    void serverReplyDecidesOutcome() {
        QFETCH(CannedReply, reply);
        QFETCH(bool, accepted);
        TestHttpsServer server;
        server.setReply(reply);
        auto api = std::make_unique<ContactApi>(server.endpoint());
        api->setDeadline(1s); // the time limit row needs only to outlast it
        Screen screen(std::move(api));
        screen.fill(filled);

        screen.state->submitMessage();

        QTRY_VERIFY(!screen.state->isSending());
        QCOMPARE(screen.bars, QStringList{accepted ? u"Info: "_qs + messageReceived
                                                   : u"Error: "_qs + connectionFailed});
        QCOMPARE(screen.fields(), accepted ? Form{} : filled);
        QCOMPARE(server.requests().size(), 1);
    }

    void serverReceivesTrimmedDocument() {
        TestHttpsServer server;
        server.setReply(CannedReply::json({}));
        Screen screen(std::make_unique<ContactApi>(server.endpoint()));
        screen.fill(filled);

        screen.state->submitMessage();
        screen.state->submitMessage();

        QTRY_VERIFY(!screen.state->isSending());
        QCOMPARE(server.requests().size(), 1);
        const ReceivedRequest &request = server.requests().first();
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.path, "/api/contact_submit.php");
        QCOMPARE(request.header("Content-Type"), "application/json");
        QCOMPARE(
            QString::fromUtf8(request.body),
            uR"({"name":"علی رضایی","email":"ali@test.example","message":"سلام، قیمت ۱۸ عیار؟"})"_qs);
    }

    void unreachableServerIsAConnectionFailure() {
        ServiceEndpoint closed;
        {
            TestHttpsServer gone;
            closed = gone.endpoint(); // nothing listens there once it is gone
        }
        Screen screen(std::make_unique<ContactApi>(closed));
        screen.fill(filled);

        screen.state->submitMessage();

        QTRY_VERIFY(!screen.state->isSending());
        QCOMPARE(screen.bars, QStringList{u"Error: "_qs + connectionFailed});
    }

    // Leaving the screen while a message is on its way: the message still arrives whole, and
    // its outcome changes nothing and shows nothing. A new screen starts with an empty form.
    void leavingMidSendStillDeliversQuietly() {
        TestHttpsServer server;
        CannedReply slow = CannedReply::json({});
        slow.delay = 400ms; // the server holds its answer after reading the whole body
        server.setReply(slow);
        const Form long_{u"علی"_qs, u"ali@test.example"_qs, QString(10000, u'س'), {}};
        Screen screen(std::make_unique<ContactApi>(server.endpoint()));
        screen.fill(long_);
        screen.state->submitMessage();

        screen.state.reset(); // before a single byte has left

        QTRY_COMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().body,
                 ContactApi::document({long_.name, long_.email, long_.message}));
        QTest::qWait(700); // past the answer's arrival
        QVERIFY(screen.bars.isEmpty());

        Screen again;
        QCOMPARE(again.fields(), Form{});
    }
};

QTEST_GUILESS_MAIN(TestContactUsScreenState)
#include "tst_contact_us_screen_state.moc"
