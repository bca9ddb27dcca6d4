#pragma once

#include "estimate/estimate.h"
#include "estimate/page_document.h"
#include "estimate/price_time_text.h"
#include "estimate/print_service.h"
#include "platform/settings_store.h"
#include "views/banner_queue.h"
#include "views/save_file_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class HistoryStore;
struct PrintedEstimate;

// The ways an estimate leaves the screen: copied as text, saved as an A5 PDF or a receipt PDF,
// printed, or only kept in the history. It works on a copy of the estimate it is given, so the
// estimate screen and the history screen can each show one.
//
// Nothing is handed out that the history has not kept: before the first copy, file or print of
// an estimate without a number, the estimate is saved in the history, which gives it its
// number and time; the shop's details are copied into it then. Only once that save is on disk
// does the output go ahead, numbered. When the history cannot be written, the output still goes
// ahead, without a number, and the banner says that the estimate was not kept.
class EstimateOutputState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the state of a screen that shows an estimate")

    // There is something to hand out, and no save is under way.
    Q_PROPERTY(bool canOutput READ canOutput NOTIFY outputChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY outputChanged)
    Q_PROPERTY(bool isKept READ isKept NOTIFY outputChanged)
    // Printing is offered only where the system has a print service.
    Q_PROPERTY(bool printAvailable READ printAvailable CONSTANT)

    // The bar's words.
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString keepText READ keepText NOTIFY outputChanged)
    Q_PROPERTY(QString keepTip READ keepTip CONSTANT)
    Q_PROPERTY(QString copyText READ copyText CONSTANT)
    Q_PROPERTY(QString copyTip READ copyTip CONSTANT)
    Q_PROPERTY(QString pdfText READ pdfText CONSTANT)
    Q_PROPERTY(QString pdfTip READ pdfTip CONSTANT)
    Q_PROPERTY(QString receiptText READ receiptText CONSTANT)
    Q_PROPERTY(QString receiptTip READ receiptTip CONSTANT)
    Q_PROPERTY(QString printText READ printText CONSTANT)
    Q_PROPERTY(QString printTip READ printTip CONSTANT)
    // The receipt's width, remembered: the choices (each {label}) and the one in force.
    Q_PROPERTY(QString receiptWidthCaption READ receiptWidthCaption CONSTANT)
    Q_PROPERTY(QVariantList receiptWidths READ receiptWidths CONSTANT)
    Q_PROPERTY(int receiptWidth READ receiptWidth WRITE setReceiptWidth NOTIFY receiptWidthChanged)

    // The print dialog: the layout (remembered) and the printer, the default one first.
    Q_PROPERTY(QString printTitle READ printTitle CONSTANT)
    Q_PROPERTY(QString layoutCaption READ layoutCaption CONSTANT)
    Q_PROPERTY(QVariantList printLayouts READ printLayouts CONSTANT)
    Q_PROPERTY(int printLayout READ printLayout WRITE setPrintLayout NOTIFY printLayoutChanged)
    Q_PROPERTY(QString printerCaption READ printerCaption CONSTANT)
    Q_PROPERTY(QStringList printers READ printers NOTIFY printersChanged)
    Q_PROPERTY(int printer READ printer WRITE setPrinter NOTIFY printersChanged)
    Q_PROPERTY(bool printersLoading READ printersLoading NOTIFY printersChanged)
    Q_PROPERTY(QString printersLoadingText READ printersLoadingText CONSTANT)
    Q_PROPERTY(bool printing READ printing NOTIFY outputChanged)
    Q_PROPERTY(QString printConfirmText READ printConfirmText CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)

public:
    static constexpr auto receiptWidthKey = "receipt_width";
    static constexpr auto printLayoutKey = "print_layout";
    static constexpr auto folderKey = "estimateFolder";

    explicit EstimateOutputState(QObject *parent = nullptr);
    ~EstimateOutputState() override;

    // The estimate to hand out, as it is now.
    void setEstimate(const Estimate &estimate);
    const Estimate &estimate() const { return _estimate; }

    // Replacements, before the first output: the history (the app's by default; not owned),
    // the settings store, the clock and zone of every time printed, and whether printing is
    // offered (whether lp is on the PATH, by default).
    void setHistoryStore(HistoryStore *store);
    void setSettingsStore(std::shared_ptr<SettingsStore> store);
    void setClock(PriceTimeText clock);
    void setPrintAvailable(bool available) { _printAvailable = available; }

    bool canOutput() const { return !_estimate.isEmpty() && !_busy; }
    bool busy() const { return _busy; }
    bool isKept() const { return _estimate.number().has_value(); }
    bool printAvailable() const;

    static QString heading() { return QStringLiteral("تحویل به مشتری"); }
    QString keepText() const;
    static QString keepTip() { return QStringLiteral("ذخیره در تاریخچه (Ctrl+S)"); }
    static QString copyText() { return QStringLiteral("کپی"); }
    static QString copyTip() { return QStringLiteral("کپی متن برآورد (Ctrl+Shift+C)"); }
    static QString pdfText() { return QStringLiteral("ذخیره PDF"); }
    static QString pdfTip() { return QStringLiteral("برگه A5 با نام و نشانی فروشگاه"); }
    static QString receiptText() { return QStringLiteral("رسید PDF"); }
    static QString receiptTip() {
        return QStringLiteral("رسید برای چاپگر رسید، به عرض انتخاب\u200Cشده");
    }
    static QString printText() { return QStringLiteral("چاپ"); }
    static QString printTip() { return QStringLiteral("چاپ (Ctrl+P)"); }
    static QString receiptWidthCaption() { return QStringLiteral("عرض رسید"); }
    static QVariantList receiptWidths();
    int receiptWidth() const { return _receiptWidth; }
    void setReceiptWidth(int choice);

    static QString printTitle() { return QStringLiteral("چاپ برآورد"); }
    static QString layoutCaption() { return QStringLiteral("قالب"); }
    static QVariantList printLayouts();
    int printLayout() const { return _printLayout; }
    void setPrintLayout(int choice);
    static QString printerCaption() { return QStringLiteral("چاپگر"); }
    QStringList printers() const;
    int printer() const { return _printer; }
    void setPrinter(int choice);
    bool printersLoading() const { return _printersLoading; }
    static QString printersLoadingText() { return QStringLiteral("در حال یافتن چاپگرها…"); }
    bool printing() const { return _printing; }
    static QString printConfirmText() { return QStringLiteral("چاپ"); }
    static QString cancelText() { return QStringLiteral("انصراف"); }

    // The actions; each does nothing while there is nothing to hand out or a save is under way.
    // Keeps the estimate in the history, and says so.
    Q_INVOKABLE void keep();
    // Copies the estimate as text to the clipboard.
    Q_INVOKABLE void copy();
    // Asks the view where to save the A5 PDF, or the receipt at its width.
    Q_INVOKABLE void savePdf();
    Q_INVOKABLE void saveReceipt();
    // Asks the view for the print dialog, and lists the printers for it.
    Q_INVOKABLE void requestPrint();
    // The dialog's answer: prints in the layout on the printer chosen.
    Q_INVOKABLE void print();

    // The last save dialog's state, kept until the next; none before the first.
    SaveFileState *fileSave() const { return _fileSave; }
    // The formats of the choices.
    static PageFormat receiptFormat(int choice);
    static PageFormat printFormat(int choice);

signals:
    void outputChanged();
    void receiptWidthChanged();
    void printLayoutChanged();
    void printersChanged();
    // A top banner, with its actions (BannerQueue::action).
    void bannerRequested(const QString &text, BannerQueue::Kind kind, const QVariantList &actions);
    void saveDialogRequested(SaveFileState *save);
    void printDialogRequested();
    // The history kept the estimate: this is it, with its number, time and shop.
    void kept(const Estimate &estimate);

private:
    enum class Keeping { Already, Just, NotKept };
    using Then = std::function<void(const Estimate &page, Keeping keeping)>;

    // Runs `then` with the estimate as it is handed out: kept first when it has no number.
    void keepThen(Then then);
    void requestFile(PageFormat format, const QString &title);
    void banner(const QString &text, BannerQueue::Kind kind, const QVariantList &actions = {});
    // What a banner says of keeping, before the output's own words.
    QString keptText(const Estimate &page) const;
    static QString notKeptText();
    PrintedEstimate printedNow(const Estimate &page, bool withPrintTime) const;
    HistoryStore *history();
    const PriceTimeText &clock() const;
    void setBusy(bool busy);
    void setPrinting(bool printing);
    int readChoice(const char *key, const QStringList &names, int fallback) const;
    void writeChoice(const char *key, const QStringList &names, int choice);

    Estimate _estimate;
    QPointer<HistoryStore> _history;
    bool _historyGiven = false;
    std::shared_ptr<SettingsStore> _store;
    mutable std::optional<PriceTimeText> _clock;
    mutable std::optional<bool> _printAvailable;
    bool _busy = false;
    bool _printing = false;
    int _receiptWidth = 0;
    int _printLayout = 0;
    PrinterList _printerList;
    int _printer = 0;
    bool _printersLoading = false;
    PrintService *_printService = nullptr; // a child
    QPointer<SaveFileState> _fileSave;     // a child
};
