#include "utils/calculator_logic.h"
#include "utils/persian_input_formatter.h"

#include <QTest>

// One keystroke through the number field's formatter and one price breakdown.
class BenchNumberText : public QObject {
    Q_OBJECT

private slots:
    void formatterEdit() {
        const PersianNumberFormatter formatter;
        // A digit typed at the end of a grouped Persian amount with a fraction.
        const QString typed = QStringLiteral("\u06F1\u06F2,\u06F3\u06F4\u06F5,\u06F6\u06F7\u06F8."
                                             "\u06F9\u06F05");
        const TextFieldValue edit{typed, int(typed.size()), int(typed.size())};
        TextFieldValue shown;
        QBENCHMARK {
            shown = formatter.formatEditUpdate({}, edit);
        }
        QVERIFY(!shown.text.isEmpty());
    }

    void breakdown() {
        // Inputs travel through volatiles so the compiler cannot fold the arithmetic away.
        volatile double basePrice = 9866666.666666666, wagePercent = 18, weight = 2.345;
        double total = 0;
        QBENCHMARK {
            total += OrnimoLogic::calculateDetailed(basePrice, 0, wagePercent, 7, 10, weight)
                         .totalWithTax;
        }
        QVERIFY(total > 0);
    }
};

QTEST_GUILESS_MAIN(BenchNumberText)
#include "bench_number_text.moc"
