#include "services/service_endpoint.h"

#include "build_config.h"

namespace {
std::optional<ServiceEndpoint> &apiOverride() {
    static std::optional<ServiceEndpoint> endpoint;
    return endpoint;
}

std::optional<ServiceEndpoint> &webOverride() {
    static std::optional<ServiceEndpoint> endpoint;
    return endpoint;
}

QList<QSslCertificate> builtInExtraCa() {
    // Parsing wakes the TLS back end; without an extra authority that waits for the first
    // request, which starts it off the user interface thread.
    static const QList<QSslCertificate> certificates =
        BuildConfig::extraCaPem[0] == '\0'
            ? QList<QSslCertificate>{}
            : QSslCertificate::fromData(QByteArray(BuildConfig::extraCaPem), QSsl::Pem);
    return certificates;
}
} // namespace

ServiceEndpoint ServiceEndpoint::api() {
    if (apiOverride())
        return *apiOverride();
    return {QString::fromLatin1(BuildConfig::apiHost), builtInExtraCa()};
}

ServiceEndpoint ServiceEndpoint::web() {
    if (webOverride())
        return *webOverride();
    return {QString::fromLatin1(BuildConfig::webHost), builtInExtraCa()};
}

void ServiceEndpoint::overrideApi(std::optional<ServiceEndpoint> endpoint) {
    apiOverride() = std::move(endpoint);
}

void ServiceEndpoint::overrideWeb(std::optional<ServiceEndpoint> endpoint) {
    webOverride() = std::move(endpoint);
}
