/*
 * Normalises the name and asks libpsl for its registrable part; the lowercased name itself comes
 * back when there is no list, no ASCII form or no such part, as for "co.uk".
 */
#include "tools/cxOrganisationalDomain.h"

#include <QUrl>

#include <libpsl.h>

QString cxOrganisationalDomain::mxOf(const QString& pxDomain)
{
    // The system's list, read once; libpsl's own copy where there is none.
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    QString domain = pxDomain.toLower();
    if (domain.endsWith(QLatin1Char('.')))
        domain.chop(1);
    const QByteArray ace = QUrl::toAce(domain);
    if (ace.isEmpty() || !list)
        return domain;
    // The result points into ace's bytes, so ace must outlive it.
    const char* registrable = psl_registrable_domain(list, ace.constData());
    return registrable ? QUrl::fromAce(registrable) : domain;
}
