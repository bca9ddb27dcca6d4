#include "test_tls.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>

namespace {

QString runOpenssl(const QString &workingDirectory, const QStringList &arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(workingDirectory);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        return QStringLiteral("openssl %1 failed: %2")
            .arg(arguments.first(), QString::fromUtf8(openssl.readAllStandardError()));
    }
    return {};
}

} // namespace

QString TestTls::create() {
    if (!_dir.isValid())
        return QStringLiteral("no temporary folder");
    QFile extensions(_dir.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return extensions.errorString();
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                     "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    extensions.close();

    const QStringList ecKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"};
    const QList<QStringList> steps{
        QStringList{"req", "-x509"} + ecKey +
            QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                        "/CN=Tavlo Service Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                        "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
        QStringList{"req"} + ecKey +
            QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
        QStringList{"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                    "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile",
                    "server.ext"},
    };
    for (const QStringList &step : steps) {
        if (const QString error = runOpenssl(_dir.path(), step); !error.isEmpty())
            return error;
    }
    return {};
}

QSslConfiguration TestTls::clientConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(caFile()));
    return configuration;
}
