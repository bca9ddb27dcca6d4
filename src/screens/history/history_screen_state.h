#pragma once

#include "estimate/estimate.h"
#include "estimate/estimate_session.h"
#include "estimate/price_time_text.h"
#include "history/history_list_model.h"
#include "platform/settings_store.h"
#include "views/banner_queue.h"
#include "views/open_file_state.h"
#include "views/save_file_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class EstimateOutputState;

class HistoryStore;

// Everything the history screen shows and accepts: the list of kept estimates (newest first,
// searched as the user types, within a Jalali range of days), the estimate opened read-only as
// it was printed, and what can be done with one (re-price it at today's price as the estimate
// being made, copy it, delete it with an undo), and the history as a whole (CSV, backup,
// restore). The screen's QML creates it, so it lives as long as the screen; every answer
// awaited has it as its context.
class HistoryScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Given by the screen: the estimate being made, which a re-priced estimate replaces, and the
    // banners the outcomes are told in (the window's, so an undo can be offered).
    Q_PROPERTY(EstimateSession *session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(BannerQueue *banners READ banners WRITE setBanners NOTIFY bannersChanged)

    Q_PROPERTY(HistoryListModel *model READ model CONSTANT)
    // The filter, as typed (a write is the user's edit). A date that is no day yet says why
    // and leaves the range as it was.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString fromDate READ fromDate WRITE setFromDate NOTIFY rangeChanged)
    Q_PROPERTY(QString toDate READ toDate WRITE setToDate NOTIFY rangeChanged)
    Q_PROPERTY(QString fromDateProblem READ fromDateProblem NOTIFY rangeChanged)
    Q_PROPERTY(QString toDateProblem READ toDateProblem NOTIFY rangeChanged)
    // The ranges offered at one press, each {key, label}, and the key of the one the dates
    // now show (empty when typed by hand).
    Q_PROPERTY(QVariantList rangeChoices READ rangeChoices CONSTANT)
    Q_PROPERTY(QString rangeChoice READ rangeChoice NOTIFY rangeChanged)

    // What the list area shows: rows, or why there are none.
    Q_PROPERTY(ListState listState READ listState NOTIFY listStateChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY listStateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listStateChanged)

    // The estimate opened, read-only: its page as printed ({title, shopName, shopAddress,
    // shopPhone, logoUrl, details, lines, totals, due, customerPays, amountInWords, notice};
    // rows as {label, value}, lines as {heading, rows, total}), and its ways out, which do not
    // keep it again.
    Q_PROPERTY(bool hasOpened READ hasOpened NOTIFY openedChanged)
    Q_PROPERTY(QString openedTitle READ openedTitle NOTIFY openedChanged)
    Q_PROPERTY(QVariantMap openedPage READ openedPage NOTIFY openedChanged)
    Q_PROPERTY(EstimateOutputState *output READ output NOTIFY openedChanged)

    // A CSV, a backup or a restore is under way.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The two questions and the refusal of a restore, as dialogs show them.
    Q_PROPERTY(QString repriceQuestion READ repriceQuestion NOTIFY questionChanged)
    Q_PROPERTY(QString restoreQuestion READ restoreQuestion NOTIFY questionChanged)
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)

    // The screen's words.
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(QString fromHint READ fromHint CONSTANT)
    Q_PROPERTY(QString toHint READ toHint CONSTANT)
    Q_PROPERTY(QString clearRangeText READ clearRangeText CONSTANT)
    Q_PROPERTY(QString listName READ listName CONSTANT)
    Q_PROPERTY(QString numberHeader READ numberHeader CONSTANT)
    Q_PROPERTY(QString dateHeader READ dateHeader CONSTANT)
    Q_PROPERTY(QString customerHeader READ customerHeader CONSTANT)
    Q_PROPERTY(QString totalHeader READ totalHeader CONSTANT)
    Q_PROPERTY(QString dueHeader READ dueHeader CONSTANT)
    Q_PROPERTY(QString dueToCustomerHeader READ dueToCustomerHeader CONSTANT)
    Q_PROPERTY(QString noCustomerText READ noCustomerText CONSTANT)
    Q_PROPERTY(QString repriceText READ repriceText CONSTANT)
    Q_PROPERTY(QString repriceTip READ repriceTip CONSTANT)
    Q_PROPERTY(QString duplicateText READ duplicateText CONSTANT)
    Q_PROPERTY(QString deleteText READ deleteText CONSTANT)
    Q_PROPERTY(QString closeText READ closeText CONSTANT)
    Q_PROPERTY(QString csvText READ csvText CONSTANT)
    Q_PROPERTY(QString backupText READ backupText CONSTANT)
    Q_PROPERTY(QString restoreText READ restoreText CONSTANT)
    Q_PROPERTY(QString moreText READ moreText CONSTANT)
    Q_PROPERTY(QString repriceTitle READ repriceTitle CONSTANT)
    Q_PROPERTY(QString restoreTitle READ restoreTitle CONSTANT)
    Q_PROPERTY(QString refusalTitle READ refusalTitle CONSTANT)
    Q_PROPERTY(QString replaceText READ replaceText CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString okText READ okText CONSTANT)

public:
    enum class ListState {
        Loading,     // the first page is on its way
        Rows,        // there are rows to show
        NoEstimates, // the history holds none yet
        NoMatches,   // none matches the search or the dates
        Unavailable, // the history cannot be read
    };
    Q_ENUM(ListState)

    explicit HistoryScreenState(QObject *parent = nullptr);
    ~HistoryScreenState() override;

    // Replacements, before the first use: the history (the app's by default; not owned), the
    // settings store of the file dialogs, and the clock and zone of "today" and every date.
    void setStore(HistoryStore *store);
    void setSettingsStore(std::shared_ptr<SettingsStore> store);
    void setClock(PriceTimeText clock);

    EstimateSession *session() const { return _session; }
    void setSession(EstimateSession *session);
    BannerQueue *banners() const { return _banners; }
    void setBanners(BannerQueue *banners);
    HistoryListModel *model() const { return _model; }

    QString searchText() const;
    void setSearchText(const QString &text);
    QString fromDate() const;
    void setFromDate(const QString &text);
    QString toDate() const;
    void setToDate(const QString &text);
    QString fromDateProblem() const { return dateProblem(fromDate()); }
    QString toDateProblem() const { return dateProblem(toDate()); }
    static QVariantList rangeChoices();
    QString rangeChoice() const;

    ListState listState() const;
    QString emptyTitle() const;
    QString emptyText() const;

    bool hasOpened() const { return _opened.has_value(); }
    QString openedTitle() const;
    const QVariantMap &openedPage() const { return _openedPage; }
    EstimateOutputState *output() const { return _output; }
    // The estimate opened, as it was kept (its number and time the history's).
    const std::optional<Estimate> &opened() const { return _opened; }
    std::optional<qint64> openedNumber() const;

    bool busy() const { return _busy; }
    QString repriceQuestion() const;
    QString restoreQuestion() const;
    const QString &refusal() const { return _refusal; }

    static QString title() { return QStringLiteral("تاریخچه"); }
    static QString searchHint() {
        return QStringLiteral("جستجو در نام، تلفن، شماره یا شرح (Ctrl+F)");
    }
    static QString fromHint() { return QStringLiteral("از تاریخ"); }
    static QString toHint() { return QStringLiteral("تا تاریخ"); }
    static QString clearRangeText() { return QStringLiteral("همه"); }
    static QString listName() { return QStringLiteral("برآوردهای ذخیره\u200Cشده"); }
    static QString numberHeader() { return QStringLiteral("شماره"); }
    static QString dateHeader() { return QStringLiteral("تاریخ"); }
    static QString customerHeader() { return QStringLiteral("مشتری"); }
    static QString totalHeader() { return QStringLiteral("جمع کل"); }
    static QString dueHeader() { return QStringLiteral("قابل پرداخت"); }
    static QString dueToCustomerHeader() { return QStringLiteral("پرداخت به مشتری"); }
    static QString noCustomerText() { return QStringLiteral("بی\u200Cنام"); }
    static QString repriceText() { return QStringLiteral("با قیمت امروز"); }
    static QString repriceTip() {
        return QStringLiteral("برآوردی تازه از همین اقلام با قیمت امروز، در "
                              "صفحه\u200Cی "
                              "برآورد");
    }
    static QString duplicateText() { return QStringLiteral("رونوشت"); }
    static QString deleteText() { return QStringLiteral("حذف"); }
    static QString closeText() { return QStringLiteral("بستن"); }
    static QString csvText() { return QStringLiteral("خروجی CSV"); }
    static QString backupText() { return QStringLiteral("پشتیبان\u200Cگیری"); }
    static QString restoreText() { return QStringLiteral("بازگردانی از پشتیبان"); }
    static QString moreText() { return QStringLiteral("خروجی و پشتیبان"); }
    static QString repriceTitle() { return QStringLiteral("جایگزینی برآورد جاری"); }
    static QString restoreTitle() { return QStringLiteral("بازگردانی از پشتیبان"); }
    static QString refusalTitle() { return QStringLiteral("بازگردانی انجام نشد"); }
    static QString replaceText() { return QStringLiteral("جایگزین کن"); }
    static QString cancelText() { return QStringLiteral("انصراف"); }
    static QString okText() { return QStringLiteral("باشه"); }

    // A range offered at one press ("today", "week", "month", "year"), or "all" for none.
    Q_INVOKABLE void chooseRange(const QString &key);

    // The row's estimate, opened read-only; closed again.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void closeOpened();
    // A new estimate from the row's (or the opened one's) lines at today's live price, made
    // the estimate being made and shown on the estimate screen; the kept one stays as it was.
    // When the estimate being made has lines, asks first (repriceQuestionRequested).
    Q_INVOKABLE void reprice(int row);
    Q_INVOKABLE void repriceOpened();
    Q_INVOKABLE void answerReprice(bool replace);
    Q_INVOKABLE void duplicate(int row);
    Q_INVOKABLE void duplicateOpened();
    // Deletes the row's estimate, with an undo in its banner; for good once the banner is gone.
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void removeOpened();
    Q_INVOKABLE void undoRemove();

    // The estimates of the dates shown (all of them without dates), as CSV through the save
    // dialog; a backup of the whole history likewise; a restore from a file the open dialog
    // picks, after a question, refused plainly when the file is no Tavlo history.
    Q_INVOKABLE void requestCsv();
    Q_INVOKABLE void requestBackup();
    Q_INVOKABLE void requestRestore();
    Q_INVOKABLE void answerRestore(bool replace);

    // The proposed names of the files written.
    QString csvFileName() const;
    QString backupFileName() const;

signals:
    void sessionChanged();
    void bannersChanged();
    void searchTextChanged();
    void rangeChanged();
    void listStateChanged();
    void openedChanged();
    void busyChanged();
    void questionChanged();
    void refusalChanged();

    void repriceQuestionRequested();
    void restoreQuestionRequested();
    void refusalRequested();
    // The estimate screen, at its index among AppInfo's screens.
    void screenRequested(int index);
    // A row to make current: a copy just made.
    void rowRequested(int row);
    void saveDialogRequested(SaveFileState *save);
    void openDialogRequested(OpenFileState *open);

private:
    static QString dateProblem(const QString &text);
    void banner(const QString &text, BannerQueue::Kind kind, const QVariantList &actions = {});
    HistoryStore *store();
    const PriceTimeText &clock() const;
    // The stored estimate, as it was kept: its number and time the history's.
    void load(qint64 number, std::function<void(const Estimate &estimate)> then);
    void startReprice(qint64 number);
    void applyReprice();
    void setOpened(std::optional<Estimate> estimate);
    void setBusy(bool busy);
    // The undo's banner is gone: the deletion is final.
    void finishUndo();
    // Makes the deletion on offer final now, and takes its banner away.
    void settleUndo();
    void saveFile(SaveFileState::Options options, GuardedFile::Fill writer, QString savedText);

    HistoryListModel *_model = nullptr; // a child
    QPointer<HistoryStore> _store;
    std::shared_ptr<SettingsStore> _settings;
    mutable std::optional<PriceTimeText> _clock;
    QPointer<EstimateSession> _session;
    QPointer<BannerQueue> _banners;

    std::optional<Estimate> _opened;
    QVariantMap _openedPage;
    quint64 _openGeneration = 0;
    EstimateOutputState *_output = nullptr; // a child, made at the first opening

    std::optional<Estimate> _repriced; // waiting for the answer to the question
    qint64 _repricedFrom = 0;
    int _undoSerial = 0; // the banner whose undo is on offer

    bool _busy = false;
    QString _restorePath;
    QString _refusal;
    std::unique_ptr<QTemporaryDir> _backupFolder;
    QPointer<SaveFileState> _fileSave; // a child
    QPointer<OpenFileState> _fileOpen; // a child
};
