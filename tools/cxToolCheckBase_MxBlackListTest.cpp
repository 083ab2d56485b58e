#include "tools/cxToolCheckBase_MxBlackListTest.h"

#include "tools/cxToolCheckBase_DnsBlackList.h"

#include <QDnsLookup>

cxToolCheckBase_MxBlackListTest::cxToolCheckBase_MxBlackListTest(QObject* pxParent,
                                                                 cxHostLookupPool* pxPool,
                                                                 const QString& pxHost,
                                                                 const QStringList& pxZones,
                                                                 quint8 pxMode)
    : QObject(pxParent), mPool(pxPool), mMxLookup(new QDnsLookup(QDnsLookup::MX, pxHost, this)),
      mInfo{pxHost, QString(), QString()}, mZones(pxZones), mMode(pxMode)
{
    connect(mMxLookup, &QDnsLookup::finished, this,
            &cxToolCheckBase_MxBlackListTest::mxOnDnsRecordResult);
}

QString cxToolCheckBase_MxBlackListTest::mxMxTable(const QList<QDnsMailExchangeRecord>& pxRecords)
{
    QString rows = tr("<TR> <TH bgcolor='gainsboro'>Pref</TH> <TH bgcolor='gainsboro'>Value</TH>  "
                      "<TH bgcolor='gainsboro'>TTL</TH> </TR>");
    for (const QDnsMailExchangeRecord& record : pxRecords)
        rows += QString("<TR> <TD>%1</TD> <TD>%2</TD>  <TD>%3</TD>  </TR>")
                    .arg(record.preference())
                    .arg(record.exchange().toHtmlEscaped())
                    .arg(record.timeToLive());
    return QString("<TABLE border='1' cellpadding='6' cellspacing='0'>%1</TABLE>").arg(rows);
}

void cxToolCheckBase_MxBlackListTest::mxCancel()
{
    mMxRecords.clear();
    if (mCurrentCheck) {
        mCurrentCheck->mxCancel();
        return;
    }
    // Not started yet or still waiting for the MX answer: end with what there is (nothing).
    mMxLookup->disconnect(this);
    mxRunNext();
}

void cxToolCheckBase_MxBlackListTest::mxStart()
{
    if (!mDone)
        mMxLookup->lookup();
}

void cxToolCheckBase_MxBlackListTest::mxOnDnsRecordResult()
{
    if (mDone)
        return;
    const QString& host = mInfo.at(0);
    const QString noRecords = tr("Error: Error: No MX records (mailservers) found for %1. The Blacklist "
                                 "Lookup could not be started.").arg(host);
    const QString failed = tr("Error: Unable to lookup the MX records (mailservers) for %1. The "
                              "Blacklist Lookup could not be started.").arg(host);
    if (mMxLookup->type() == QDnsLookup::A) {
        mxEnd(mMxLookup->error() == QDnsLookup::NoError ? noRecords : failed);
        return;
    }
    if (mMxLookup->error() == QDnsLookup::InvalidReplyError) {
        // The resolver reports an existing name without MX records the same way as a query
        // that got no answer: whether the name has an address tells the two apart.
        mMxLookup->setType(QDnsLookup::A);
        mMxLookup->lookup();
        return;
    }
    if (mMxLookup->error() != QDnsLookup::NoError) {
        mxEnd(failed);
        return;
    }
    mMxRecords = mMxLookup->mailExchangeRecords();
    if (mMxRecords.isEmpty()) {
        mxEnd(noRecords);
        return;
    }
    mInfo[2] = mxMxTable(mMxRecords);
    emit mxSig_Result(QString(), QStringList(), QStringList(), QStringList(), mInfo);
    mxRunNext();
}

void cxToolCheckBase_MxBlackListTest::mxRunNext()
{
    if (mDone)
        return;
    if (mMxRecords.isEmpty()) {
        mMergedListed.removeDuplicates();
        mMergedNotListed.removeDuplicates();
        mMergedOffline.removeDuplicates();
        const bool anyResult = !mMergedListed.isEmpty() || !mMergedNotListed.isEmpty()
                               || !mMergedOffline.isEmpty();
        mDone = true;
        emit mxSig_Result(anyResult ? QString("@F") : tr("Error: Blacklist lookup failed."),
                          mMergedListed, mMergedNotListed, mMergedOffline, mInfo);
        deleteLater();
        return;
    }
    const QDnsMailExchangeRecord record = mMxRecords.takeFirst();
    auto* check = new cxToolCheckBase_DnsBlackList(this, mPool, record.exchange(), mZones,
                                                   10000, 1, mMode, true);
    check->mDetailedReporting = true;
    check->mHealth = mHealth;
    check->mCodes = mCodes;
    mCurrentCheck = check;
    connect(check, &cxToolCheckBase_DnsBlackList::mxSig_Result, this,
            &cxToolCheckBase_MxBlackListTest::mxOnBlacklistResult);
    check->mxStart();
}

void cxToolCheckBase_MxBlackListTest::mxOnBlacklistResult(QString pxErrorString,
                                                          QStringList pxServers_WhereIsListed,
                                                          QStringList pxServers_WhereIsNotListed,
                                                          QStringList pxServers_NotConnected,
                                                          QStringList pxHost_ResolvedIp_MxRec)
{
    QString marker = pxErrorString;
    if (marker == "@F")
        marker = "@C";
    else if (!marker.isEmpty())
        marker.prepend("@E");
    emit mxSig_Result(marker, pxServers_WhereIsListed, pxServers_WhereIsNotListed,
                      pxServers_NotConnected, mInfo + pxHost_ResolvedIp_MxRec);
    if (pxErrorString == "@F") {
        mMergedListed += pxServers_WhereIsListed;
        mMergedNotListed += pxServers_WhereIsNotListed;
        mMergedOffline += pxServers_NotConnected;
    }
    if (!marker.isEmpty())
        mxRunNext();
}

void cxToolCheckBase_MxBlackListTest::mxEnd(const QString& pxErrorString)
{
    mDone = true;
    emit mxSig_Result(pxErrorString, QStringList(), QStringList(), QStringList(), mInfo);
    deleteLater();
}
