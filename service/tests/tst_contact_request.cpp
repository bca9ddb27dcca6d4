#include "contact_request.h"

#include <QTest>

namespace {

// JSON written with single quotes, which the texts here never need.
QByteArray json(QByteArray text) {
    return text.replace('\'', '"');
}

} // namespace

// Which bodies make a contact message, and that an accepted one keeps its texts exactly.
class TestContactRequest : public QObject {
    Q_OBJECT

private slots:
    void accepted_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");

        QTest::newRow("Persian, as the app sends it")
            << json("{'name':'علی رضایی','email':'ali@example.com','message':'سلام، قیمت امروز؟'}")
            << QStringLiteral("علی رضایی") << QStringLiteral("ali@example.com")
            << QStringLiteral("سلام، قیمت امروز؟");
        QTest::newRow("spaces and line breaks kept as sent")
            << json("{'message':' line one\\nline two ','email':'x','name':'\\tA'}")
            << QStringLiteral("\tA") << QStringLiteral("x")
            << QStringLiteral(" line one\nline two ");
        QTest::newRow("escaped characters and emoji")
            << json("{'name':'\\u0639\\u0644\\u06CC','email':'e','message':'\\ud83d\\ude00 "
                    "\\u0027q\\u0027'}")
            << QStringLiteral("علی") << QStringLiteral("e")
            << QString::fromUtf8("\xF0\x9F\x98\x80 'q'");
        // Lengths count characters, so 200 emoji (400 UTF-16 units) are still a valid name.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("longest texts")
            << json("{'name':'" + emoji.repeated(200).toUtf8() + "','email':'" +
                    QByteArray(320, 'e') + "','message':'" + QByteArray(10000, 'm') + "'}")
            << emoji.repeated(200) << QString(320, u'e') << QString(10000, u'm');
    }

    void accepted() {
        QFETCH(QByteArray, body);
        const ContactRequest parsed = ContactRequest::parse(body);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, message);
        QVERIFY2(parsed.message.has_value(), qPrintable(parsed.error));
        QCOMPARE(*parsed.message, (ContactMessage{name, email, message}));
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("not JSON") << QByteArray("name=a&email=b&message=c");
        QTest::newRow("truncated JSON") << json("{'name':'a','email':'b','message':'c'");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("a list") << json("['a','b','c']");
        QTest::newRow("a string") << json("'a'");
        QTest::newRow("member missing") << json("{'name':'a','email':'b'}");
        QTest::newRow("member extra") << json("{'name':'a','email':'b','message':'c','site':'d'}");
        QTest::newRow("member misnamed") << json("{'name':'a','mail':'b','message':'c'}");
        QTest::newRow("member twice")
            << json("{'name':'a','email':'b','message':'c','message':'d'}");
        QTest::newRow("member twice, once escaped")
            << json("{'name':'a','email':'b','message':'c','\\u006dessage':'d'}");
        QTest::newRow("number") << json("{'name':'a','email':'b','message':5}");
        QTest::newRow("null") << json("{'name':null,'email':'b','message':'c'}");
        QTest::newRow("object") << json("{'name':'a','email':{},'message':'c'}");
        QTest::newRow("empty name") << json("{'name':'','email':'b','message':'c'}");
        QTest::newRow("blank message") << json("{'name':'a','email':'b','message':' \\n\\t '}");
        QTest::newRow("name too long")
            << json("{'name':'" + QByteArray(201, 'a') + "','email':'b','message':'c'}");
        QTest::newRow("email too long")
            << json("{'name':'a','email':'" + QByteArray(321, 'b') + "','message':'c'}");
        QTest::newRow("message too long")
            << json("{'name':'a','email':'b','message':'" + QByteArray(10001, 'c') + "'}");
        QTest::newRow("NUL character") << json("{'name':'a\\u0000b','email':'b','message':'c'}");
        QTest::newRow("lone surrogate") << json("{'name':'a','email':'b','message':'\\ud800'}");
        QTest::newRow("invalid UTF-8") << json("{'name':'a\xff','email':'b','message':'c'}");
    }

    void refused() {
        QFETCH(QByteArray, body);
        const ContactRequest parsed = ContactRequest::parse(body);
        QVERIFY(!parsed.message.has_value());
        QVERIFY(!parsed.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestContactRequest)
#include "tst_contact_request.moc"
