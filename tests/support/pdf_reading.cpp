#include "pdf_reading.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
std::optional<QString> run(const QString &name, const QStringList &arguments) {
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

bool PdfReading::available() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

std::optional<QString> PdfReading::text(const QString &path, int page, bool layout) {
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout)
        arguments << QStringLiteral("-layout");
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

QStringList PdfReading::tokens(const QString &text) {
    static const QRegularExpression token(
        QStringLiteral("[\\p{L}\\p{M}\\x{200C}]+|\\p{N}(?:[\\p{N},./:]*\\p{N})?"));
    QStringList found;
    for (const QRegularExpressionMatch &match : token.globalMatch(text))
        found.append(match.captured());
    return found;
}

bool PdfReading::hasRun(const QStringList &found, const QString &expected) {
    const QStringList wanted = tokens(expected);
    if (wanted.isEmpty())
        return false;
    for (qsizetype i = 0; i + wanted.size() <= found.size(); ++i) {
        if (found.mid(i, wanted.size()) == wanted)
            return true;
    }
    return false;
}

PdfReading::Info PdfReading::info(const QString &path) {
    Info info;
    const QString text = run(QStringLiteral("pdfinfo"), {path}).value_or(QString());
    info.pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text).captured(1).toInt();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
    info.tagged = QRegularExpression(QStringLiteral("Tagged:\\s+yes")).match(text).hasMatch();
    const QString fonts = run(QStringLiteral("pdffonts"), {path}).value_or(QString());
    // After the two heading lines, one font a line, its name first.
    for (const QString &line : fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2))
        info.fonts.append(line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1));
    return info;
}
