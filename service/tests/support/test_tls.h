#pragma once

#include <QSslConfiguration>
#include <QTemporaryDir>

// A throwaway CA and a server certificate for 127.0.0.1 and localhost, made with openssl.
class TestTls {
public:
    // Empty when all went well, else what failed.
    QString create();

    QString certificateFile() const { return _dir.filePath(QStringLiteral("server.pem")); }
    QString keyFile() const { return _dir.filePath(QStringLiteral("server.key")); }
    QString caFile() const { return _dir.filePath(QStringLiteral("ca.pem")); }
    // The client side: the system's anchors plus the test CA, hostname checks on.
    QSslConfiguration clientConfiguration() const;

private:
    QTemporaryDir _dir;
};
