#include "estimate/estimate_print_job.h"

#include "estimate/estimate_pages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {
// A folder for one job's PDF, in the cache folder where it can be made.
std::shared_ptr<QTemporaryDir> jobFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache)) {
        auto folder = std::make_shared<QTemporaryDir>(cache + QStringLiteral("/print-XXXXXX"));
        if (folder->isValid())
            return folder;
    }
    auto folder = std::make_shared<QTemporaryDir>();
    return folder->isValid() ? folder : nullptr;
}
} // namespace

void EstimatePrintJob::print(const PrintedEstimate &printed, PageFormat format,
                             const QString &printer, QObject *context,
                             std::function<void(const PrintResult &)> done) {
    const auto refuse = [context, &done](const QString &error) {
        QTimer::singleShot(0, context, [error, done = std::move(done)] {
            done({false, {}, error});
        });
    };
    std::shared_ptr<QTemporaryDir> folder = jobFolder();
    if (!folder) {
        refuse(QStringLiteral("پوشه‌ای برای فایل چاپ ساخته نشد"));
        return;
    }
    const QString file =
        QDir(folder->path())
            .filePath(EstimatePages::fileName(printed, QDateTime::currentDateTime(), format));
    QString error;
    if (!EstimatePages::write(file, printed, format, &error)) {
        refuse(error);
        return;
    }
    const PrintService service;
    // lp has handed the file to CUPS when it answers: the folder is removed before the answer
    // is given, or with the last copy of this callback when the context is gone first.
    service.print(file, printer, context,
                  [folder = std::move(folder), done = std::move(done)](const PrintResult &result) {
                      folder->remove();
                      done(result);
                  });
}
