#include "message_writer.h"
#include "service_store.h"
#include "test_database.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <mutex>

namespace {

// The texts of the stored messages, read through connections of the caller's own.
QSet<QString> storedTexts(const DatabaseSettings &database) {
    QString error;
    const auto store = ServiceStore::open(database, &error);
    const auto messages = store ? store->messages() : std::nullopt;
    if (!messages)
        qWarning("%s", qPrintable(store ? store->lastError() : error));
    QSet<QString> texts;
    for (const StoredMessage &stored : messages.value_or(QList<StoredMessage>()))
        texts.insert(stored.content.message);
    return texts;
}

// The answers the writer gave, from whichever thread, by message text.
class Answers {
public:
    MessageWriter::Done expect(const QString &text, std::function<bool()> storedNow = nullptr) {
        return [this, text, storedNow](bool written) {
            const bool stored = written && storedNow && storedNow();
            const std::lock_guard lock(_mutex);
            _given[text].append(written);
            _storedWhenAnswered += stored ? 1 : 0;
        };
    }
    qsizetype count() {
        const std::lock_guard lock(_mutex);
        qsizetype answers = 0;
        for (const QList<bool> &given : std::as_const(_given))
            answers += given.size();
        return answers;
    }
    // Texts answered more than once.
    QStringList repeated() {
        const std::lock_guard lock(_mutex);
        QStringList texts;
        for (auto it = _given.cbegin(); it != _given.cend(); ++it) {
            if (it->size() > 1)
                texts.append(it.key());
        }
        return texts;
    }
    QSet<QString> written(bool value) {
        const std::lock_guard lock(_mutex);
        QSet<QString> texts;
        for (auto it = _given.cbegin(); it != _given.cend(); ++it) {
            if (it->contains(value))
                texts.insert(it.key());
        }
        return texts;
    }
    int storedWhenAnswered() {
        const std::lock_guard lock(_mutex);
        return _storedWhenAnswered;
    }

private:
    std::mutex _mutex;
    QHash<QString, QList<bool>> _given;
    int _storedWhenAnswered = 0;
};

ContactMessage messageWith(const QString &text) {
    return {QStringLiteral("name"), QStringLiteral("e@x"), text};
}

} // namespace

// Contact messages as the writer takes them: answered written only once committed, never
// stored when answered otherwise, refused at once past the queue's bound, and written before
// the writer stops. On SQLite or on PostgreSQL (TAVLO_TEST_PG).
class TestMessageWriter : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> _database;

private slots:
    void init() {
        _database = std::make_unique<TestDatabase>();
        QVERIFY2(_database->error().isEmpty(), qPrintable(_database->error()));
        QString error;
        QVERIFY2(ServiceStore::open(_database->settings(), &error), qPrintable(error));
    }

    void cleanup() { _database.reset(); }

    void answeredWrittenOnlyOnceCommitted() {
        constexpr int count = 20;
        const DatabaseSettings database = _database->settings();
        MessageWriter writer(database);
        Answers answers;
        for (int i = 0; i < count; ++i) {
            const QString text = u"پیام %1"_qs.arg(i);
            // Each answer looks for its message through a connection of its own.
            writer.submit(messageWith(text), QDateTime::currentDateTimeUtc(),
                          answers.expect(text, [database, text] {
                              return storedTexts(database).contains(text);
                          }));
        }
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), count, 30000);
        QCOMPARE(answers.written(true).size(), count);
        QCOMPARE(answers.storedWhenAnswered(), count);
    }

    void heldUpMessagesAreNotStored() {
        // Another connection holds the write lock, as another process would, while more
        // messages come than may wait.
        const int writers = TestDatabase::onPostgres() ? MessageWriter::threadsOnPostgres : 1;
        const int count =
            int(MessageWriter::maxQueuedMessages + MessageWriter::maxBatch * writers) + 8;
        const QString holderName = u"holder"_qs;
        QSqlDatabase holder = QSqlDatabase::addDatabase(
            TestDatabase::onPostgres() ? u"QPSQL"_qs : u"QSQLITE"_qs, holderName);
        if (TestDatabase::onPostgres())
            holder.setConnectOptions(_database->settings().location);
        else
            holder.setDatabaseName(_database->settings().location);
        QVERIFY(holder.open());
        {
            QSqlQuery lock(holder);
            if (TestDatabase::onPostgres()) {
                QVERIFY(holder.transaction());
                QVERIFY2(lock.exec(u"LOCK TABLE contact_messages IN EXCLUSIVE MODE"_qs),
                         qPrintable(lock.lastError().text()));
            } else {
                QVERIFY(lock.exec(u"BEGIN IMMEDIATE"_qs));
            }
        }

        Answers answers;
        {
            MessageWriter writer(_database->settings());
            for (int i = 0; i < count; ++i) {
                const QString text = u"message %1"_qs.arg(i);
                writer.submit(messageWith(text), QDateTime::currentDateTimeUtc(),
                              answers.expect(text));
            }
            // Nothing can be written yet: what is answered now was refused at once.
            const QSet<QString> refusedAtOnce = answers.written(false);
            QVERIFY2(refusedAtOnce.size() >= 8, qPrintable(QString::number(refusedAtOnce.size())));
            QVERIFY(answers.written(true).isEmpty());

            // The messages taken for writing are answered as not written once their time is up.
            QTRY_VERIFY_WITH_TIMEOUT(answers.written(false).size() > refusedAtOnce.size(),
                                     MessageWriter::timeLimitMs * 4);
            QVERIFY(holder.rollback());
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), count, MessageWriter::timeLimitMs * 4);
        }
        holder.close();
        holder = {};
        QSqlDatabase::removeDatabase(holderName);

        QCOMPARE(answers.repeated(), QStringList());
        QCOMPARE(storedTexts(_database->settings()), answers.written(true));
    }

    void queuedMessagesAreWrittenBeforeStopping() {
        constexpr int count = 200;
        Answers answers;
        QSet<QString> sent;
        {
            MessageWriter writer(_database->settings());
            for (int i = 0; i < count; ++i) {
                const QString text = u"message %1"_qs.arg(i);
                sent.insert(text);
                writer.submit(messageWith(text), QDateTime::currentDateTimeUtc(),
                              answers.expect(text));
            }
        }
        QCOMPARE(answers.count(), count);
        QCOMPARE(answers.written(true), sent);
        QCOMPARE(storedTexts(_database->settings()), sent);
    }
};

QTEST_GUILESS_MAIN(TestMessageWriter)
#include "tst_message_writer.moc"
