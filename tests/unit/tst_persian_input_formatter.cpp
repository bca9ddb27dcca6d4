#include "utils/persian_input_formatter.h"
#include "views/number_formatter.h"

#include <QTest>

class TestPersianInputFormatter : public QObject {
    Q_OBJECT

private slots:
    void toEnglishDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Persian digits") << u"۰۱۲۳۴۵۶۷۸۹"_qs << u"0123456789"_qs;
        QTest::newRow("Arabic-Indic digits")
            << u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"_qs
            << u"0123456789"_qs;
        QTest::newRow("Arabic decimal separator and Arabic comma")
            << u"\u066B\u060C"_qs << u".."_qs;
        QTest::newRow("Latin digits, comma and words stay")
            << u"12,3 تومان -x"_qs << u"12,3 تومان -x"_qs;
    }

    void toEnglishDigits() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PersianNumberFormatter::_toEnglishDigits(text), expected);
    }

    void formatEditUpdate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionEnd");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedStart");
        QTest::addColumn<int>("expectedEnd");

        // A user's edit arrives with the cursor where the user left it.
        auto row = [](const char *name, const QString &text, int start, int end,
                      const QString &expected, int expectedStart, int expectedEnd) {
            QTest::newRow(name) << text << start << end << expected << expectedStart << expectedEnd;
        };
        row("Latin digit", u"3"_qs, 1, 1, u"۳"_qs, 1, 1);
        row("Arabic-Indic digit", u"\u0663"_qs, 1, 1, u"۳"_qs, 1, 1);
        row("fourth digit adds a group comma", u"۱۲۳4"_qs, 4, 4, u"۱,۲۳۴"_qs, 5, 5);
        row("mixed digit sets", u"1۲\u06634"_qs, 4, 4, u"۱,۲۳۴"_qs, 5, 5);
        row("trailing point kept", u"۱,۲۳۴."_qs, 6, 6, u"۱,۲۳۴."_qs, 6, 6);
        row("fraction after the point", u"۱,۲۳۴.5"_qs, 7, 7, u"۱,۲۳۴.۵"_qs, 7, 7);
        row("Arabic decimal separator is a point", u"۱,۲۳۴\u066B"_qs, 6, 6, u"۱,۲۳۴."_qs, 6, 6);
        row("Arabic comma is a point", u"۱,۲۳۴\u060C"_qs, 6, 6, u"۱,۲۳۴."_qs, 6, 6);
        row("lone point into an empty field", u"."_qs, 1, 1, u"."_qs, 1, 1);
        row("no zero put before the point", u".5"_qs, 2, 2, u".۵"_qs, 2, 2);
        row("second point at the end drops the fraction", u"۱۲.۵."_qs, 5, 5, u"۱۲."_qs, 3, 3);
        row("second point inside the fraction", u"۱.۲.۳"_qs, 4, 4, u"۱.۲"_qs, 3, 3);
        row("fraction never grouped nor shortened", u"1234.56789000"_qs, 13, 13,
            u"۱,۲۳۴.۵۶۷۸۹۰۰۰"_qs, 14, 14);
        row("deleted group comma comes back", u"۱۲۳۴"_qs, 1, 1, u"۱,۲۳۴"_qs, 5, 5);
        row("edit in the middle moves the cursor to the end", u"۱,۲5۳۴"_qs, 4, 4, u"۱۲,۵۳۴"_qs, 6,
            6);
        row("selection collapses at the end", u"۱۲۳۴۵"_qs, 1, 3, u"۱۲,۳۴۵"_qs, 6, 6);
        row("pasted amount with a unit word", u"12,345.67 تومان"_qs, 15, 15, u"۱۲,۳۴۵.۶۷"_qs, 9, 9);
        row("leading zeros vanish", u"۰0"_qs, 2, 2, u"۰"_qs, 1, 1);
        row("leading zeros vanish before a digit", u"007"_qs, 3, 3, u"۷"_qs, 1, 1);
        row("zeros before the point become one", u"000.5"_qs, 5, 5, u"۰.۵"_qs, 3, 3);
        row("minus sign dropped", u"-5"_qs, 2, 2, u"۵"_qs, 1, 1);
        row("10^15 grouped", u"1000000000000000"_qs, 16, 16, u"۱,۰۰۰,۰۰۰,۰۰۰,۰۰۰,۰۰۰"_qs, 21, 21);
        row("largest 64-bit whole part grouped exactly", u"9223372036854775807"_qs, 19, 19,
            u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۷"_qs, 25, 25);
        row("leading zeros do not count toward the limit", u"00000000000000000000001"_qs, 23, 23,
            u"۱"_qs, 1, 1);
        row("one past the 64-bit limit left exactly as typed", u"9223372036854775808"_qs, 3, 5,
            u"9223372036854775808"_qs, 3, 5);
        row("twenty Persian digits left exactly as typed", u"۱,۲۳۴,۵۶۷,۸۹۰,۱۲۳,۴۵۶,۷۸۹0"_qs, 7, 7,
            u"۱,۲۳۴,۵۶۷,۸۹۰,۱۲۳,۴۵۶,۷۸۹0"_qs, 7, 7);
        row("too large with a minus sign: the sign dropped, the rest as typed",
            u"-۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۸"_qs, 18, 18, u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۸"_qs, 17, 17);
        row("too large before the point left as typed", u"12345678901234567890.5"_qs, 22, 22,
            u"12345678901234567890.5"_qs, 22, 22);
        row("emptied field stays empty", QString(), 0, 0, QString(), 0, 0);
        row("letters only: empty, cursor at the start", u"abc"_qs, 3, 3, QString(), 0, 0);
        row("unit word only: empty", u"تومان"_qs, 5, 5, QString(), 0, 0);
    }

    void formatEditUpdate() {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionEnd);
        QFETCH(QString, expected);
        QFETCH(int, expectedStart);
        QFETCH(int, expectedEnd);

        const TextFieldValue old{u"۹"_qs, 1, 1}; // never consulted
        const TextFieldValue shown =
            PersianNumberFormatter().formatEditUpdate(old, {text, selectionStart, selectionEnd});

        QCOMPARE(shown.text, expected);
        QCOMPARE(shown.selectionStart, expectedStart);
        QCOMPARE(shown.selectionEnd, expectedEnd);
        // The QML number field gets the same text and cursor.
        const QVariantMap forQml = NumberFormatter::formatEdit(text, selectionEnd);
        QCOMPARE(forQml.value(u"text"_qs).toString(), expected);
        QCOMPARE(forQml.value(u"cursor"_qs).toInt(), expectedEnd);
    }

    // Keys typed one after another at the end of the field; "\b" deletes the last character.
    void typingSequence_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("digits, a point and a fraction")
            << QString() << u"1234.5"_qs
            << QStringList{u"۱"_qs, u"۱۲"_qs, u"۱۲۳"_qs, u"۱,۲۳۴"_qs, u"۱,۲۳۴."_qs, u"۱,۲۳۴.۵"_qs};
        QTest::newRow("zero twice shows one zero")
            << QString() << u"00"_qs << QStringList{u"۰"_qs, u"۰"_qs};
        QTest::newRow("deleting a digit regroups")
            << u"۱,۲۳۴"_qs << u"\b"_qs << QStringList{u"۱۲۳"_qs};
        QTest::newRow("over the limit stays raw until the whole part fits again")
            << u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۷"_qs << u"01\b\b"_qs
            << QStringList{u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۷0"_qs, u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۷01"_qs,
                           u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۷0"_qs, u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۷"_qs};
    }

    void typingSequence() {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QStringList, shown);

        const PersianNumberFormatter formatter;
        TextFieldValue field{start, int(start.size()), int(start.size())};
        QStringList seen;
        for (const QChar key : keys) {
            TextFieldValue edited = field;
            if (key == u'\b')
                edited.text.chop(1);
            else
                edited.text += key;
            edited.selectionStart = edited.selectionEnd = int(edited.text.size());
            field = formatter.formatEditUpdate(field, edited);
            seen << field.text;
        }
        QCOMPARE(seen, shown);
    }
};

QTEST_GUILESS_MAIN(TestPersianInputFormatter)
#include "tst_persian_input_formatter.moc"
