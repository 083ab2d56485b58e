#pragma once
#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <QString>

// What a blacklist zone's A answer means: the return codes their operators document (shipped,
// and the user's own beside conf.dat), and the rules that hold for every zone. A listing is a
// 127.x answer other than 127.0.0.1 (RFC 5782 2.1 keeps that for the test point); an answer
// outside 127.0.0.0/8 comes from a resolver that rewrites "no such name"; codes meaning refused,
// rate limited or malformed are no listing. Plain value, read on the GUI thread.
class cxDnsBlacklistCodes
{
    Q_DECLARE_TR_FUNCTIONS(cxDnsBlacklistCodes)
public:
    enum eKind { eKind_Listed, eKind_Refused, eKind_RateLimited, eKind_Malformed };
    struct sxCode {
        QString zone;    // the zone and every zone below it
        QString code;    // the A answer, dotted
        eKind kind;
        QString meaning; // as the operator documents it
    };
    // What one answer tells, beside listed or not.
    enum eAnswer {
        eAnswer_Listed,
        eAnswer_Refused,
        eAnswer_RateLimited,
        eAnswer_Malformed,
        eAnswer_TestPointCode, // 127.0.0.1: what zones answer when they refuse, never a listing
        eAnswer_Rewritten      // outside 127.0.0.0/8: the resolver rewrote the answer
    };
    struct sxReading {
        eAnswer answer;
        QString reason; // the meaning of a known code, or why the answer is no listing
    };

    // "zone;code;kind;meaning" lines; blank lines, "#" comments and lines it cannot read are
    // left out. The meaning may hold ";" of its own.
    static QList<sxCode> mxParse(const QString& pxText);
    // The shipped table, then the user's file (if any) over it.
    static cxDnsBlacklistCodes mxLoad(const QString& pxUserFile);

    // Later codes win over earlier ones of the same zone and code.
    void mxAdd(const QList<sxCode>& pxCodes);
    const QList<sxCode>& mxCodes() const { return mCodes; }

    // Reading of a zone's A answer (at least one address): the first address that is no
    // listing decides; else it is a listing, with the meanings of the known codes. A refusal
    // names pxResolver, the resolver asked, as the reason shows it.
    sxReading mxRead(const QString& pxZone, const QList<QHostAddress>& pxAnswer,
                     const QString& pxResolver) const;
    // A refusal code is known for pxZone: the zone does not answer some resolvers.
    bool mxRefusesSomeResolvers(const QString& pxZone) const;

private:
    const sxCode* mxFind(const QString& pxZone, const QString& pxCode) const;

    QList<sxCode> mCodes;
};
