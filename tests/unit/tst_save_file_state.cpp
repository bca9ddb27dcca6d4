// The save dialog's state and the guarded write under it: a file is never replaced unless the
// user agreed to replace that very file, proposals are unique, and the listing is in Persian.
#include "memory_settings_store.h"
#include "platform/guarded_file.h"
#include "views/folder_listing.h"
#include "views/save_file_state.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {
const QString proposal = QStringLiteral("برآورد قیمت طلا ۱۴۰۵-۰۹-۲۴ ۱۴-۳۲.pdf");

QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QStringList entries(const QString &path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// One save's state over a folder, writing "new" unless the test writes something else; its
// writer can also act as another program would while the content is being made.
struct Save {
    std::shared_ptr<MemorySettingsStore> store;
    std::function<void()> whileWriting;
    int writes = 0;
    std::unique_ptr<SaveFileState> state;
    QStringList savedPaths;
    QStringList failures;

    Save(const QString &folder, std::shared_ptr<MemorySettingsStore> sharedStore = nullptr)
        : store(sharedStore ? std::move(sharedStore) : std::make_shared<MemorySettingsStore>()) {
        if (!folder.isEmpty())
            store->values.insert(QStringLiteral("folder"), folder);
        state = std::make_unique<SaveFileState>(
            SaveFileState::Options{QStringLiteral("PDF"), proposal, QStringLiteral("pdf"),
                                   QStringLiteral("folder")},
            [this](QIODevice &out) {
                ++writes;
                if (whileWriting)
                    std::exchange(whileWriting, nullptr)();
                return out.write("new") == 3;
            },
            store);
        QObject::connect(state.get(), &SaveFileState::saved, state.get(),
                         [this](const QString &path) { savedPaths << path; });
        QObject::connect(state.get(), &SaveFileState::failed, state.get(),
                         [this](const QString &reason) { failures << reason; });
    }
};
} // namespace

class TestSaveFileState : public QObject {
    Q_OBJECT

private slots:
    // A name that is taken is asked about; only a yes replaces the file, and a no leaves the
    // file and the dialog as they were.
    void aTakenNameIsReplacedOnlyWhenConfirmed_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }

    void aTakenNameIsReplacedOnlyWhenConfirmed() {
        QFETCH(bool, yes);
        QTemporaryDir dir;
        Save save(dir.path());
        save.state->setName(QStringLiteral("برآورد"));
        const QString path = dir.filePath(QStringLiteral("برآورد.pdf"));
        put(path, "old");

        save.state->save();
        QVERIFY(save.state->asking());
        QVERIFY(save.state->question().contains(QStringLiteral("«برآورد.pdf»")));
        QCOMPARE(save.writes, 0);
        QCOMPARE(contentOf(path), QByteArray("old"));
        save.state->save(); // Enter again while asked: still only the question
        QCOMPARE(save.writes, 0);

        save.state->answerReplace(yes);
        QVERIFY(!save.state->asking());
        QCOMPARE(contentOf(path), yes ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(save.state->finished(), yes);
        QCOMPARE(save.savedPaths, yes ? QStringList{path} : QStringList{});
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("برآورد.pdf")});
    }

    // Another program puts a file under the name after the look and before the content takes
    // the name: it is kept, and the user is asked about it, whether they had agreed to
    // replace the one that stood there before or there was none.
    void aFileThatAppearsOrChangesMeanwhileIsKept_data() {
        QTest::addColumn<bool>("fileAtFirst");
        QTest::newRow("appears while a new file is written") << false;
        QTest::newRow("replaced after the user agreed") << true;
    }

    void aFileThatAppearsOrChangesMeanwhileIsKept() {
        QFETCH(bool, fileAtFirst);
        QTemporaryDir dir;
        Save save(dir.path());
        save.state->setName(QStringLiteral("estimate.pdf"));
        const QString path = dir.filePath(QStringLiteral("estimate.pdf"));
        if (fileAtFirst)
            put(path, "old");
        save.whileWriting = [&] {
            // Another file, renamed into place as editors and downloads do.
            const QString other = dir.filePath(QStringLiteral("other"));
            put(other, "theirs");
            QVERIFY(QFile::remove(path) || !fileAtFirst);
            QVERIFY(QFile::rename(other, path));
        };

        save.state->save();
        if (fileAtFirst)
            save.state->answerReplace(true);
        QCOMPARE(save.writes, 1);
        QCOMPARE(contentOf(path), QByteArray("theirs"));
        QVERIFY(save.state->asking());
        QVERIFY(save.state->question().contains(QStringLiteral("همین حالا")));
        QVERIFY(save.savedPaths.isEmpty());
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("estimate.pdf")});

        // Replacing what is there now is another question, answered anew.
        save.state->answerReplace(true);
        QCOMPARE(contentOf(path), QByteArray("new"));
        QCOMPARE(save.savedPaths, QStringList{path});
    }

    // The guarded write by itself: a stamp of what was agreed, checked against the disk.
    void theWriteNeverReplacesAnUnagreedFile_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<bool>("touchedSince");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("content");
        using O = GuardedFile::Outcome;
        QTest::newRow("nothing there") << false << false << false << int(O::Written) << "new"_qba;
        QTest::newRow("there, not agreed")
            << true << false << false << int(O::Changed) << "old"_qba;
        QTest::newRow("agreed") << true << true << false << int(O::Written) << "new"_qba;
        QTest::newRow("agreed, then rewritten")
            << true << true << true << int(O::Changed) << "other"_qba;
    }

    void theWriteNeverReplacesAnUnagreedFile() {
        QFETCH(bool, exists);
        QFETCH(bool, agreed);
        QFETCH(bool, touchedSince);
        QFETCH(int, outcome);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.pdf"));
        if (exists)
            put(path, "old");
        const FileStamp stamp = agreed ? FileStamp::of(path) : FileStamp{};
        if (touchedSince) {
            QTest::qWait(20); // the change time moves on
            put(path, "other");
        }
        const auto result =
            GuardedFile::write(path, stamp, [](QIODevice &out) { return out.write("new") == 3; });
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(contentOf(path), content);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("a.pdf")}); // nothing left over
    }

    // A new file gets what any new file gets under the umask, not the temporary file's 0600;
    // a replaced one keeps its own.
    void permissionsAreThoseOfAnyNewFileOrTheReplacedOne() {
#ifndef Q_OS_LINUX
        QSKIP("the umask is read from /proc");
#endif
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("fresh.pdf"));
        const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
        const QString reference = dir.filePath(QStringLiteral("reference"));
        put(reference, "x");
        put(kept, "old");
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        QVERIFY(QFile::setPermissions(kept, ownerOnly | QFile::ReadGroup));
        const auto fill = [](QIODevice &out) { return out.write("new") == 3; };
        QCOMPARE(GuardedFile::write(fresh, {}, fill).outcome, GuardedFile::Outcome::Written);
        QCOMPARE(GuardedFile::write(kept, FileStamp::of(kept), fill).outcome,
                 GuardedFile::Outcome::Written);
        const auto mask = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(fresh) & mask, QFile::permissions(reference) & mask);
        QCOMPARE(QFile::permissions(kept) & mask, ownerOnly | QFile::ReadGroup);
    }

    // Unique in each folder it is shown in, while it is the proposal; a name the user typed
    // or picked stays through every change of folder.
    void theProposalIsUniqueAndATypedNameStays() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
        put(dir.filePath(proposal), "a");
        const QString second = QStringLiteral("برآورد قیمت طلا ۱۴۰۵-۰۹-۲۴ ۱۴-۳۲ (۲).pdf");
        put(dir.filePath(second), "b");

        Save save(dir.path());
        QCOMPARE(save.state->name(), QStringLiteral("برآورد قیمت طلا ۱۴۰۵-۰۹-۲۴ ۱۴-۳۲ (۳).pdf"));
        QCOMPARE(save.state->nameStemLength(), save.state->name().size() - 4);
        save.state->openFolder(dir.filePath(QStringLiteral("empty")));
        QCOMPARE(save.state->name(), proposal);
        save.state->goUp();
        QCOMPARE(save.state->folder(), QDir(dir.path()).absolutePath());

        save.state->setName(QStringLiteral("فاکتور"));
        save.state->openFolder(dir.filePath(QStringLiteral("empty")));
        QCOMPARE(save.state->name(), QStringLiteral("فاکتور"));
        save.state->save();
        QCOMPARE(save.savedPaths, QStringList{dir.filePath(QStringLiteral("empty/فاکتور.pdf"))});
    }

    // Two estimates of the same minute saved one after the other into one folder: the second
    // is proposed a name of its own, and is saved without a question beside the first.
    void twoSavesOfAMinuteGetTwoFiles() {
        QTemporaryDir dir;
        Save first(dir.path());
        first.state->save();
        Save second(QString(), first.store); // the folder the first was saved in
        QCOMPARE(second.state->folder(), QDir(dir.path()).absolutePath());
        QVERIFY(second.state->name() != first.state->name());
        second.state->save();
        QVERIFY(!second.state->asking());
        QCOMPARE(entries(dir.path()).size(), 2);
        QCOMPARE(first.savedPaths.size() + second.savedPaths.size(), 2);
    }

    void namesThatCannotBeSaved_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasProblem");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank") << QStringLiteral("   ") << false;
        QTest::newRow("slash") << QStringLiteral("a/b") << true;
        QTest::newRow("colon") << QStringLiteral("۱۴:۳۲") << true;
        QTest::newRow("dot dot") << QStringLiteral("..") << true;
        QTest::newRow("a folder's name") << QStringLiteral("sub.pdf") << true;
        QTest::newRow("too long") << QString(150, QChar(0x0627)) << true;
    }

    void namesThatCannotBeSaved() {
        QFETCH(QString, name);
        QFETCH(bool, hasProblem);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub.pdf")));
        Save save(dir.path());
        save.state->setName(name);
        QVERIFY(!save.state->canSave());
        QCOMPARE(!save.state->problem().isEmpty(), hasProblem);
        save.state->save();
        QCOMPARE(save.writes, 0);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("sub.pdf")});
    }

    // A folder gone since it was shown: said under the name, the dialog stays, nothing left.
    void aFailedWriteIsSaidAndLeavesNothing() {
        QTemporaryDir dir;
        const QString gone = dir.filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkdir(gone));
        Save save(gone);
        QVERIFY(QDir(gone).removeRecursively());
        save.state->save();
        QCOMPARE(save.failures,
                 QStringList{GuardedFile::failureText(GuardedFile::Failure::FolderMissing)});
        QCOMPARE(save.state->nameNote(), save.failures.first());
        QVERIFY(!save.state->finished());
        QVERIFY(entries(dir.path()).isEmpty());
        save.state->openFolder(dir.path());
        QVERIFY(save.state->nameNote().isEmpty());
    }

    void cancelFinishesWithoutWriting() {
        QTemporaryDir dir;
        Save save(dir.path());
        QSignalSpy finished(save.state.get(), &SaveFileState::finishedChanged);
        save.state->cancel();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!save.state->canSave());
        save.state->save();
        QCOMPARE(save.writes, 0);
        QVERIFY(entries(dir.path()).isEmpty());
    }

    // Folders first, then the files of the kind saved, in a reader's order; hidden ones and
    // other kinds left out; each file with its size and its Jalali date.
    void theListingIsAReadersListInPersian() {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        for (const char *name : {"b", "a10", "a9", ".hidden"})
            QVERIFY(folder.mkdir(QString::fromLatin1(name)));
        for (const char *name : {"z.pdf", "Y.PDF", "notes.txt", ".x.pdf"})
            put(folder.filePath(QString::fromLatin1(name)), QByteArray(2048, 'x'));
        FolderListing listing;
        listing.setSuffixes({QStringLiteral("pdf")});
        listing.load(dir.path());
        QTRY_COMPARE(listing.status(), FolderListing::Status::Ready);
        QStringList names;
        for (int row = 0; row < listing.count(); ++row)
            names << listing.entry(row).name;
        QCOMPARE(names, (QStringList{u"a9"_qs, u"a10"_qs, u"b"_qs, u"Y.PDF"_qs, u"z.pdf"_qs}));
        const QString detail = listing.data(listing.index(4), FolderListing::DetailRole).toString();
        QVERIFY2(detail.startsWith(QStringLiteral("۲ کیلوبایت، ۱۴")), qPrintable(detail));
        for (const QChar c : detail)
            QVERIFY2(!c.isLetter() || c.script() == QChar::Script_Arabic, qPrintable(detail));
    }

    void sizesAndDatesInPersian_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(800) << QStringLiteral("۸۰۰ بایت");
        QTest::newRow("one decimal") << qint64(1229) << QStringLiteral("۱٫۲ کیلوبایت");
        QTest::newRow("whole from ten") << qint64(25 * 1024 + 300) << QStringLiteral("۲۵ کیلوبایت");
        QTest::newRow("rounds up into the next unit")
            << qint64(1024 * 1024 - 10) << QStringLiteral("۱ مگابایت");
    }

    void sizesAndDatesInPersian() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(FolderListing::sizeText(bytes), text);
        const QDateTime when(QDate(2026, 12, 15), QTime(14, 32), QTimeZone::systemTimeZone());
        QCOMPARE(FolderListing::dateText(when), QStringLiteral("۱۴۰۵/۰۹/۲۴ ۱۴:۳۲"));
    }
};

QTEST_MAIN(TestSaveFileState)
#include "tst_save_file_state.moc"
