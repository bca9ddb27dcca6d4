#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A folder alone on the PATH, holding shell scripts that stand in for command-line tools (lp,
// lpstat) and record how they were called; the old PATH comes back when it goes.
class FakeTools {
public:
    FakeTools();
    ~FakeTools();
    FakeTools(const FakeTools &) = delete;
    FakeTools &operator=(const FakeTools &) = delete;

    // A tool `name` that runs `body` in /bin/sh.
    bool add(const QString &name, const QByteArray &body) const;
    // A script line that writes its arguments to the log, each ended by a NUL.
    QByteArray recordArguments() const;
    QString log() const;
    // The arguments of the last call, as recordArguments() wrote them.
    QStringList recorded() const;
    QString dir() const { return _bin.path(); }

private:
    QTemporaryDir _bin;
    QByteArray _path;
};
