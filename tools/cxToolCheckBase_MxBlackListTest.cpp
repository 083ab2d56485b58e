/*
 * Turns a domain's MX answer into a queue of mail servers and works it off with one blacklist
 * check at a time. mxOnDnsRecordResult fills the queue, mxRunNext takes one server from it and
 * starts its check, and that check's last signal calls mxRunNext again until the queue is empty.
 * Results gather in mMerged on the way. mDone is set before the last signal goes out, so late
 * answers and calls from a receiver start nothing new.
 */
#include "tools/cxToolCheckBase_MxBlackListTest.h"

#include "tools/cxToolCheckBase_DnsBlackList.h"

#include <QDnsLookup>

cxToolCheckBase_MxBlackListTest::cxToolCheckBase_MxBlackListTest(QObject* pxParent,
                                                                 cxHostLookupPool* pxPool,
                                                                 const QString& pxHost,
                                                                 const QStringList& pxZones,
                                                                 quint8 pxMode)
    : QObject(pxParent), mPool(pxPool), mMxLookup(new QDnsLookup(QDnsLookup::MX, pxHost, this)), mHost(pxHost),
      mZones(pxZones), mMode(pxMode)
{
    connect(mMxLookup, &QDnsLookup::finished, this,
            &cxToolCheckBase_MxBlackListTest::mxOnDnsRecordResult);
}

void cxToolCheckBase_MxBlackListTest::mxCancel()
{
    // Emptied first: the cancelled check sends its final report, whose handler calls mxRunNext,
    // and with no server left that call ends the test.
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
    const QString noRecords = tr("Error: Error: No MX records (mailservers) found for %1. The Blacklist "
                                 "Lookup could not be started.").arg(mHost);
    const QString failed = tr("Error: Unable to lookup the MX records (mailservers) for %1. The "
                              "Blacklist Lookup could not be started.").arg(mHost);
    // Type A marks the answer to the second query sent below: no error means that the name exists
    // without mail servers, an error counts as a failed lookup.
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
    // A receiver may cancel from within this signal; mDone is then set and mxRunNext returns at
    // once.
    emit mxSig_MailServers(mHost, mMxRecords);
    mxRunNext();
}

void cxToolCheckBase_MxBlackListTest::mxRunNext()
{
    if (mDone)
        return;
    if (mMxRecords.isEmpty()) {
        // Nothing was merged: the checks failed or ended before a zone was decided.
        if (mMerged.isEmpty()) {
            mxEnd(tr("Error: Blacklist lookup failed."));
            return;
        }
        mDone = true;
        emit mxSig_Finished(mHost, mMerged);
        deleteLater();
        return;
    }
    const QDnsMailExchangeRecord record = mMxRecords.takeFirst();
    // Each query gets 10000 ms and one retry; the last argument asks for a place at the front of
    // the pool.
    auto* check = new cxToolCheckBase_DnsBlackList(this, mPool, record.exchange(), mZones,
                                                   10000, 1, mMode, true);
    check->mDetailedReporting = true;
    check->mHealth = mHealth;
    check->mCodes = mCodes;
    check->mResolver = mResolver;
    mCurrentCheck = check;
    connect(check, &cxToolCheckBase_DnsBlackList::mxSig_Progress, this,
            [this](const sxBlacklistCheckReport& pxServer) { emit mxSig_ServerProgress(mHost, pxServer); });
    connect(check, &cxToolCheckBase_DnsBlackList::mxSig_Finished, this,
            [this](const sxBlacklistCheckReport& pxServer) {
                emit mxSig_ServerFinished(mHost, pxServer);
                mMerged += pxServer.results;
                mxRunNext();
            });
    connect(check, &cxToolCheckBase_DnsBlackList::mxSig_Failed, this,
            [this](const sxBlacklistCheckReport& pxServer, const QString& pxError) {
                // A server whose check fails adds no results and does not keep the next ones from
                // being tested.
                emit mxSig_ServerFailed(mHost, pxServer, pxError);
                mxRunNext();
            });
    // Started last, so that the fields are set, the signals connected and mCurrentCheck is in
    // place for a cancel before a report can come.
    check->mxStart();
}

void cxToolCheckBase_MxBlackListTest::mxEnd(const QString& pxError)
{
    mDone = true;
    emit mxSig_Failed(mHost, pxError);
    deleteLater();
}
