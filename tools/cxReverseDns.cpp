#include "tools/cxReverseDns.h"

#include "app/cxHostLookupPool.h"
#include "tools/cxAddressText.h"

#include <QHostAddress>

cxReverseDns::cxReverseDns(QObject* pxParent, const QString& pxHost, cxHostLookupPool* pxPool,
                           qint32 pxStartDelayMs)
    : QObject(pxParent), mHost(pxHost), mStartDelayMs(pxStartDelayMs), mPool(pxPool)
{
    mTimeoutTimer.setSingleShot(true);
    connect(&mTimeoutTimer, &QTimer::timeout, this, &cxReverseDns::mxTimeout);
    connect(mPool, &cxHostLookupPool::mxSig_LookupStarted, this, &cxReverseDns::mxOnLookupStarted);
    if (mStartDelayMs == 0) {
        mxStart();
        return;
    }
    mStartTimer.setSingleShot(true);
    connect(&mStartTimer, &QTimer::timeout, this, &cxReverseDns::mxStart);
    mStartTimer.start(mStartDelayMs);
}

void cxReverseDns::mxStart()
{
    const QHostAddress address(mHost);
    if (!address.isNull()) {
        // Written as the program reads it ("127.1" is 127.0.0.1), so that the forward answer
        // compares with it.
        mHostIp = address.toString();
        mxRequest(mPool->mxReverseLookup(this, mHostIp, true));
    } else {
        mxRequest(mPool->mxLookup(this, mHost, true));
        mFinalResult += tr("A hostname instead of an IP address submitted. Resolving the hostname "
                           "name %1...<BR>").arg(mHost.toHtmlEscaped());
    }
}

void cxReverseDns::mxRequest(qint32 pxRequestId)
{
    mRequestId = pxRequestId;
    mPending = true;
    mTimeoutTimer.stop();
}

void cxReverseDns::mxOnLookupStarted(qint32 pxLookupId)
{
    if (mPending && pxLookupId == mRequestId)
        mTimeoutTimer.start(mTimeoutMs);
}

bool cxReverseDns::mxIsAwaited(const QHostInfo& pxQHostInfo) const
{
    return mPending && pxQHostInfo.lookupId() == mRequestId;
}

void cxReverseDns::mxOnHostLookupResult(QHostInfo pxQHostInfo)
{
    if (!mxIsAwaited(pxQHostInfo))
        return;
    mPending = false;
    if (pxQHostInfo.addresses().isEmpty()) {
        mFinalResult += tr("<BR><B>Error:</B> The DNS Name could not be resolved to an IP address. "
                           "The reverse lookup could not be completed.");
        mxProcessResult();
        return;
    }
    mHostIp = pxQHostInfo.addresses().first().toString();
    mxRequest(mPool->mxReverseLookup(this, mHostIp, true));
    mFinalResult += tr("The DNS name was resolved to an IP Address %1. The reverse lookup "
                       "started...<P>").arg(mHostIp.toHtmlEscaped());
}

void cxReverseDns::mxOnReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (!mxIsAwaited(pxQHostInfo))
        return;
    mPending = false;
    const QString name = pxQHostInfo.hostName();
    const bool noName = cxAddressText::mxIsNoName(name, mHostIp);
    if (pxQHostInfo.error() == QHostInfo::NoError && !noName) {
        mHostName = name;
        mxRequest(mPool->mxDoubleReverseLookup(this, mHostName, true));
        mFinalResult +=
            tr("<B>1.</B> Reverse DNS lookup results:<P><TABLE BORDER=1 CELLPADDING=6 "
               "CELLSPACING=0><TR><TH bgcolor='gainsboro'>IP Address</TH><TH bgcolor='gainsboro'>"
               "Hostname</TH></TR><TR><TD>%1</TD><TD>%2</TD></TR></TABLE><P>Now looking up the A "
               "record for the hostname to check if<BR>it will return the same IP...<P>")
                .arg(mHostIp.toHtmlEscaped(), mHostName.toHtmlEscaped());
        return;
    }
    // The resolver hands back the address itself, in its own spelling, when it has no PTR name.
    if (pxQHostInfo.error() == QHostInfo::HostNotFound
        || (pxQHostInfo.error() == QHostInfo::NoError && noName))
        mFinalResult += tr("<B>No results: </B>Reverse DNS lookup for the IP Address %1 returned "
                           "no hostname.<BR> Probably there is no PTR record configured for the "
                           "IP address<P>").arg(mHostIp.toHtmlEscaped());
    else
        mFinalResult += tr("The reverse lookup returned no results. <P>");
    mxProcessResult();
}

void cxReverseDns::mxOnDoubleReverseHostLookupResult(QHostInfo pxQHostInfo)
{
    if (!mxIsAwaited(pxQHostInfo))
        return;
    mPending = false;
    if (pxQHostInfo.addresses().isEmpty()) {
        mFinalResult += tr("<B>The hostname lookup returned no results.</B><P>");
        mxProcessResult();
        return;
    }
    // A round-robin or dual-stack name has several addresses: the name confirms the looked-up
    // address when it is among them, and shows that one (else the first of its family).
    const QHostAddress compared = cxAddressText::mxBestMatch(pxQHostInfo.addresses(), mHostIp);
    mHostNameIp = compared.toString();
    const QString recordType = compared.protocol() == QAbstractSocket::IPv6Protocol
                                   ? QStringLiteral("AAAA record")
                                   : QStringLiteral("A record");
    mFinalResult +=
        tr("<B>2.</B> Hostname lookup results:<P><TABLE BORDER=1 CELLPADDING=6 CELLSPACING=0><TR>"
           "<TH bgcolor='gainsboro'>Hostname</TH><TH bgcolor='gainsboro'>%3</TH></TR><TR>"
           "<TD>%1</TD><TD>%2</TD></TR></TABLE><P>")
            .arg(mHostName.toHtmlEscaped(), mHostNameIp.toHtmlEscaped(), recordType);
    if (!cxAddressText::mxSame(mHostNameIp, mHostIp))
        mFinalResult += tr("<B><FONT color=red>WARNING: </FONT></B>Hostname lookup returned "
                           "address that is different than the address '%1'.")
                            .arg(mHostIp.toHtmlEscaped());
    mxProcessResult();
}

void cxReverseDns::mxTimeout()
{
    mPending = false; // an answer after this is too late
    mFinalResult += tr("<P>Connection timeout, the request could not be executed. Please check "
                       "your network configuration.");
    mxProcessResult();
}

void cxReverseDns::mxProcessResult(bool)
{
    mTimeoutTimer.stop();
    emit mxSig_Result(mHost, mHostIp, mHostName, mHostNameIp, mFinalResult);
    deleteLater();
}
