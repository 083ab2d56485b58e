/*
 * Reads the system's resolver configuration through ldns and makes one copy of the caller's
 * question for each name server in it, in the order ldns lists them.
 */
#include "dns/cxDnsSystemServers.h"

#include "dns/kbLdns.h"

#include <memory>

QList<sxDnsQuestion> cxDnsSystemServers::mxQuestions(const sxDnsQuestion& pxQuestion, QString* pxError)
{
    // A null file name makes ldns read its default resolv.conf.
    ldns_resolver* raw = nullptr;
    if (ldns_resolver_new_frm_file(&raw, nullptr) != LDNS_STATUS_OK || !raw) {
        *pxError = QStringLiteral("The system's name servers could not be read");
        return {};
    }
    const std::unique_ptr<ldns_resolver, decltype(&ldns_resolver_deep_free)> resolver(raw, &ldns_resolver_deep_free);
    QList<sxDnsQuestion> servers;
    for (size_t i = 0; i < ldns_resolver_nameserver_count(resolver.get()); ++i) {
        // ldns allocates this text with malloc; fromLatin1 copies it, and free releases it below.
        char* text = ldns_rdf2str(ldns_resolver_nameservers(resolver.get())[i]);
        sxDnsQuestion server = pxQuestion;
        server.mServerAddress = QString::fromLatin1(text);
        server.mPort = ldns_resolver_port(resolver.get());
        server.mRecursionDesired = true;
        free(text);
        servers << server;
    }
    if (servers.isEmpty())
        *pxError = QStringLiteral("The system names no name server");
    return servers;
}
