#pragma once

#include "estimate/price_time_text.h"
#include "estimate/printed_estimate.h"
#include "platform/settings_store.h"
#include "screens/estimate/estimate_line_form.h"
#include "screens/estimate/estimate_lines_model.h"
#include "screens/estimate/estimate_output_state.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class EstimateSession;
class QTimer;

// Everything the estimate screen shows and accepts: the estimate being made (the session's,
// which outlives the screen), its lines, totals and amount in words with the texts of its
// printed page, the customer, the display currency and mesghal, and the actions on lines. The
// screen's QML creates it and gives it the session; every word and figure it shows is a
// property here.
class EstimateScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(EstimateSession *session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(EstimateLinesModel *lines READ lines CONSTANT)
    Q_PROPERTY(EstimateOutputState *output READ output CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY estimateChanged)

    // The head of the page: the estimate's number and date once kept, or that it is not yet;
    // and, for an estimate changed after it was kept, that it is a new one now.
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString statusText READ statusText NOTIFY estimateChanged)
    Q_PROPERTY(bool isKept READ isKept NOTIFY estimateChanged)
    Q_PROPERTY(QString changedNote READ changedNote NOTIFY estimateChanged)

    // The lines, or how to add some.
    Q_PROPERTY(QString linesHeading READ linesHeading CONSTANT)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString addOldGoldText READ addOldGoldText CONSTANT)
    Q_PROPERTY(QString newEstimateText READ newEstimateText CONSTANT)
    Q_PROPERTY(QString newEstimateTip READ newEstimateTip CONSTANT)
    // The question before a new estimate throws away lines that were never kept.
    Q_PROPERTY(QString newEstimateQuestion READ newEstimateQuestion CONSTANT)
    Q_PROPERTY(QString confirmNewText READ confirmNewText CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)

    // The customer, as typed (a write is the user's edit).
    Q_PROPERTY(QString customerHeading READ customerHeading CONSTANT)
    Q_PROPERTY(QString customerNameHint READ customerNameHint CONSTANT)
    Q_PROPERTY(QString customerPhoneHint READ customerPhoneHint CONSTANT)
    Q_PROPERTY(QString customerName READ customerName WRITE setCustomerName NOTIFY estimateChanged)
    Q_PROPERTY(
        QString customerPhone READ customerPhone WRITE setCustomerPhone NOTIFY estimateChanged)

    // How the estimate is shown, and printed: its currency and weights in mesghal.
    Q_PROPERTY(QString currencyCaption READ currencyCaption CONSTANT)
    Q_PROPERTY(QString currencyTip READ currencyTip CONSTANT)
    Q_PROPERTY(QVariantList currencies READ currencies CONSTANT)
    Q_PROPERTY(QString unitText READ unitText NOTIFY estimateChanged)
    Q_PROPERTY(bool isToman READ isToman NOTIFY estimateChanged)
    Q_PROPERTY(QString mesghalText READ mesghalText CONSTANT)
    Q_PROPERTY(bool showMesghal READ showMesghal WRITE setShowMesghal NOTIFY estimateChanged)

    // The totals as printed: rows of {label, value}, then what the customer pays (or is paid)
    // and that amount in words.
    Q_PROPERTY(QString totalsHeading READ totalsHeading CONSTANT)
    // In place of the totals while there are no lines.
    Q_PROPERTY(QString totalsPlaceholder READ totalsPlaceholder CONSTANT)
    Q_PROPERTY(QVariantList totals READ totals NOTIFY estimateChanged)
    Q_PROPERTY(QString dueLabel READ dueLabel NOTIFY estimateChanged)
    Q_PROPERTY(QString dueText READ dueText NOTIFY estimateChanged)
    Q_PROPERTY(QString dueWords READ dueWords NOTIFY estimateChanged)
    Q_PROPERTY(bool customerPays READ customerPays NOTIFY estimateChanged)
    Q_PROPERTY(QString notice READ notice CONSTANT)

    // The bar that offers to put back the line just removed.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoChanged)
    Q_PROPERTY(QString undoMessage READ undoMessage NOTIFY undoChanged)
    Q_PROPERTY(QString undoText READ undoText CONSTANT)
    // How long it offers that; tests shorten it.
    Q_PROPERTY(int undoInterval READ undoInterval WRITE setUndoInterval NOTIFY undoIntervalChanged)

public:
    static constexpr auto mesghalKey = "estimate_show_mesghal";
    static constexpr int defaultUndoInterval = 8000;

    explicit EstimateScreenState(QObject *parent = nullptr);
    ~EstimateScreenState() override;

    // Replaced before start(); the output state uses the same.
    void setSettingsStore(std::shared_ptr<SettingsStore> store);
    void setClock(PriceTimeText clock);
    // Starts showing the session's estimate in the remembered units. The QML engine calls it
    // once the screen's state is made.
    void start();

    EstimateSession *session() const { return _session; }
    void setSession(EstimateSession *session);
    EstimateLinesModel *lines() const { return _lines; }
    EstimateOutputState *output() const { return _output; }
    bool isEmpty() const;
    const PrintedEstimate &printed() const { return _printed; }

    static QString title() { return QStringLiteral("برآورد"); }
    QString statusText() const;
    bool isKept() const;
    QString changedNote() const;

    static QString linesHeading() { return QStringLiteral("ردیف\u200Cهای برآورد"); }
    static QString emptyTitle() { return QStringLiteral("برآورد هنوز ردیفی ندارد"); }
    static QString emptyText() {
        return QStringLiteral(
            "برای افزودن قطعه نو، در ماشین\u200Cحساب پس از «محاسبه نهایی» دکمه «افزودن به برآورد» "
            "را بزنید. طلای کهنه\u200Cای را که مشتری می\u200Cفروشد یا معاوضه می\u200Cکند، "
            "همین\u200Cجا با «افزودن طلای کهنه» وارد کنید.");
    }
    static QString addOldGoldText() { return QStringLiteral("افزودن طلای کهنه"); }
    static QString newEstimateText() { return QStringLiteral("برآورد جدید"); }
    static QString newEstimateTip() {
        return QStringLiteral("پاک کردن این برآورد و شروع برآورد مشتری بعدی");
    }
    static QString newEstimateQuestion() {
        return QStringLiteral("ردیف\u200Cهای این برآورد در تاریخچه ذخیره نشده\u200Cاند و با شروع "
                              "برآورد جدید پاک می\u200Cشوند. برآورد جدید را شروع می\u200Cکنید؟");
    }
    static QString confirmNewText() { return QStringLiteral("پاک کن و شروع کن"); }
    static QString cancelText() { return QStringLiteral("انصراف"); }

    static QString customerHeading() { return QStringLiteral("مشتری"); }
    static QString customerNameHint() { return QStringLiteral("نام مشتری (اختیاری)"); }
    static QString customerPhoneHint() { return QStringLiteral("تلفن مشتری (اختیاری)"); }
    QString customerName() const;
    QString customerPhone() const;
    void setCustomerName(const QString &name);
    void setCustomerPhone(const QString &phone);

    static QString currencyCaption() { return QStringLiteral("واحد پول"); }
    static QString currencyTip() { return QStringLiteral("تغییر واحد پول"); }
    static QVariantList currencies();
    QString unitText() const;
    bool isToman() const;
    // The display currency; the figures follow, each from its whole-Rial amount.
    Q_INVOKABLE void switchCurrency(bool toToman);
    static QString mesghalText() { return QStringLiteral("وزن به مثقال هم نمایش داده شود"); }
    bool showMesghal() const;
    void setShowMesghal(bool show);

    static QString totalsHeading() { return QStringLiteral("جمع برآورد"); }
    static QString totalsPlaceholder() {
        return QStringLiteral(
            "جمع برآورد و مبلغ قابل پرداخت با افزودن ردیف\u200Cها اینجا نمایش داده می\u200Cشود.");
    }
    QVariantList totals() const;
    QString dueLabel() const { return _printed.due.label; }
    QString dueText() const { return _printed.due.value; }
    QString dueWords() const { return _printed.amountInWords; }
    bool customerPays() const { return _printed.customerPays; }
    static QString notice() { return QStringLiteral("برآورد قیمت؛ فاکتور رسمی نیست"); }

    // The actions on a line.
    Q_INVOKABLE void removeLine(int index);
    // Moves the line one place up (-1) or down (+1); its new place, or -1 when it cannot move.
    Q_INVOKABLE int moveLine(int index, int step);
    // Asks the view to show the form of the line, or of a new line of old gold.
    Q_INVOKABLE void editLine(int index);
    Q_INVOKABLE void addOldGold();
    // The last form asked for, kept until the next; none before the first.
    EstimateLineForm *lineForm() const { return _form; }

    bool canUndo() const { return _removed.has_value(); }
    QString undoMessage() const;
    static QString undoText() { return QStringLiteral("بازگردانی"); }
    // Puts the line just removed back where it was.
    Q_INVOKABLE void undoRemove();
    // The undo bar is gone (its time ran out, or it was closed).
    Q_INVOKABLE void dismissUndo();
    int undoInterval() const { return _undoInterval; }
    void setUndoInterval(int milliseconds);

    // "برآورد جدید": at once, or after a question when lines would be lost that were never
    // kept.
    Q_INVOKABLE void requestNewEstimate();
    Q_INVOKABLE void answerNewEstimate(bool yes);

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void sessionChanged();
    void estimateChanged();
    void undoChanged();
    void undoIntervalChanged();
    void lineFormRequested(EstimateLineForm *form);
    void newEstimateQuestionRequested();
    // A line was added (by a form), at this place: the view brings it into view.
    void lineAdded(int index);

private:
    void refresh();
    void connectSession();
    const PriceTimeText &clock() const;
    void setForm(EstimateLineForm *form);

    QPointer<EstimateSession> _session;
    std::shared_ptr<SettingsStore> _store;
    mutable std::optional<PriceTimeText> _clock;
    EstimateLinesModel *_lines = nullptr;   // a child
    EstimateOutputState *_output = nullptr; // a child
    PrintedEstimate _printed;
    QPointer<EstimateLineForm> _form; // a child
    struct Removed {
        qsizetype index = 0;
        EstimateLine line;
        QString title;
    };
    std::optional<Removed> _removed;
    QPointer<QTimer> _undoTimer; // a child
    int _undoInterval = defaultUndoInterval;
    bool _started = false;
};
