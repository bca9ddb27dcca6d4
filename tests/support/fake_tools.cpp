#include "fake_tools.h"

#include <QFile>

FakeTools::FakeTools()
    : _path(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(_bin.path()));
}

FakeTools::~FakeTools() {
    qputenv("PATH", _path);
}

bool FakeTools::add(const QString &name, const QByteArray &body) const {
    QFile script(_bin.filePath(name));
    return script.open(QIODevice::WriteOnly) && script.write("#!/bin/sh\n" + body) > 0 &&
           script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray FakeTools::recordArguments() const {
    return "printf '%s\\0' \"$@\" > '" + QFile::encodeName(log()) + "'\n";
}

QString FakeTools::log() const {
    return _bin.filePath(QStringLiteral("arguments"));
}

QStringList FakeTools::recorded() const {
    QFile file(log());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
    arguments.removeLast(); // after the last NUL
    return arguments;
}
