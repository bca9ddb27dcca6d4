#include "test_certificates.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {
class Openssl {
public:
    Openssl() {
        if (!_dir.isValid())
            qFatal("test certificates: no temporary directory");
    }

    QString path(const QString &name) const { return _dir.filePath(name); }

    void run(const QStringList &arguments) const {
        QProcess process;
        process.setWorkingDirectory(_dir.path());
        process.start(QStringLiteral("openssl"), arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            qFatal("openssl %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                   process.readAllStandardError().constData());
        }
    }

    QByteArray read(const QString &name) const {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("test certificates: cannot read %s", qPrintable(name));
        return file.readAll();
    }

    void write(const QString &name, const QByteArray &content) const {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("test certificates: cannot write %s", qPrintable(name));
    }

    // A self-signed authority: <name>.pem and <name>.key.
    void makeAuthority(const QString &name, const QString &commonName) const {
        run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
             "-keyout", name + ".key", "-out", name + ".pem", "-days", "2", "-subj",
             "/CN=" + commonName});
    }

    TestIdentity makeServer(const QString &name, const QString &authority,
                            const QByteArray &subjectAltName) const {
        write(name + ".ext", "subjectAltName=" + subjectAltName +
                                 "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
             name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name});
        run({"x509", "-req", "-in", name + ".csr", "-CA", authority + ".pem", "-CAkey",
             authority + ".key", "-CAcreateserial", "-days", "2", "-out", name + ".pem", "-extfile",
             name + ".ext"});
        TestIdentity identity{QSslCertificate(read(name + ".pem"), QSsl::Pem),
                              QSslKey(read(name + ".key"), QSsl::Ec, QSsl::Pem)};
        if (identity.certificate.isNull() || identity.key.isNull())
            qFatal("test certificates: cannot load %s", qPrintable(name));
        return identity;
    }

private:
    QTemporaryDir _dir;
};
} // namespace

const TestCertificates &TestCertificates::instance() {
    static const TestCertificates certificates;
    return certificates;
}

TestCertificates::TestCertificates() {
    const Openssl openssl;
    openssl.makeAuthority(QStringLiteral("ca"), QStringLiteral("Tavlo Test CA"));
    openssl.makeAuthority(QStringLiteral("stranger"), QStringLiteral("Untrusted Test CA"));
    ca = QSslCertificate(openssl.read(QStringLiteral("ca.pem")), QSsl::Pem);
    trusted = openssl.makeServer(QStringLiteral("trusted"), QStringLiteral("ca"),
                                 "IP:127.0.0.1,DNS:localhost");
    untrusted = openssl.makeServer(QStringLiteral("untrusted"), QStringLiteral("stranger"),
                                   "IP:127.0.0.1,DNS:localhost");
    wrongHost = openssl.makeServer(QStringLiteral("wrong-host"), QStringLiteral("ca"),
                                   "DNS:wrong-host.test");
}
