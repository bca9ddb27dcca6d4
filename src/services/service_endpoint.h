#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <optional>

// Where one of the app's web services lives and which extra certificate authorities it may use.
struct ServiceEndpoint {
    QString hostAndPort;                        // host[:port]
    QList<QSslCertificate> extraCaCertificates; // trusted besides the system's anchors
    // false: only extraCaCertificates are trusted (a local test server, which no public
    // authority may vouch for, and which spares reading the system's anchors)
    bool trustSystemAnchors = true;

    static ServiceEndpoint api(); // build settings (apiHost + extra CA), unless overridden
    static ServiceEndpoint web(); // build settings (webHost + extra CA), unless overridden
    // Tests point the app's clients at a local server; std::nullopt restores the build settings.
    static void overrideApi(std::optional<ServiceEndpoint> endpoint);
    static void overrideWeb(std::optional<ServiceEndpoint> endpoint);
};
