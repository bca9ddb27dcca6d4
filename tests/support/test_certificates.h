#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A throwaway certificate authority and server identities, made with openssl the first time
// they are asked for and kept in memory for the rest of the process.
struct TestIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

class TestCertificates {
public:
    static const TestCertificates &instance();

    QSslCertificate ca;     // the test authority; clients under test trust it
    TestIdentity trusted;   // 127.0.0.1 and localhost, issued by `ca`
    TestIdentity untrusted; // 127.0.0.1 and localhost, issued by an authority nobody trusts
    TestIdentity wrongHost; // only "wrong-host.test", issued by `ca`

private:
    TestCertificates();
};
