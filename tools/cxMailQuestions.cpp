/*
 * Sends DNS questions through one cxDnsAsker and shares each answer among those who ask for it
 * during a run. mxAsk files a question under a text key, and either joins the waiters, replays a
 * stored answer or sends the question. mxOnAnswered finds the key by the question's id, stores the
 * answer and calls the waiters. mxNewRun has to come first, as it sets the server that the
 * questions go to.
 */
#include "tools/cxMailQuestions.h"

#include "dns/cxDnsAsker.h"
#include "dns/cxDnsRecordText.h"

#include <QHostAddress>
#include <QTimer>

cxMailQuestions::cxMailQuestions(QObject* pxParent) : QObject(pxParent), mAsker(new cxDnsAsker(this))
{
    connect(mAsker, &cxDnsAsker::mxSig_Answered, this, &cxMailQuestions::mxOnAnswered);
}

void cxMailQuestions::mxNewRun(const QString& pxServer, const QString& pxTrustAnchorFile)
{
    // The run number goes into the ids, so they stay distinct although mNextQuestion starts at 0
    // again. An answer to an older run's id then finds no key in mKeyOfId.
    ++mRun;
    mNextQuestion = 0;
    mAsked = 0;
    mKeyOfId.clear();
    mEntries.clear();
    mServer = pxServer;
    mTrustAnchorFile = pxTrustAnchorFile;
}

void cxMailQuestions::mxAsk(QObject* pxReceiver, const QString& pxName, const QString& pxType,
                      bool pxValidate, tAnswered pxAnswered)
{
    // DNS names ignore case, so the name is lowered. A validated question has a key of its own,
    // such as "example.net MX v", because its answer carries a verdict that the plain one lacks.
    const QString tKey = pxName.toLower() + QLatin1Char(' ') + pxType + (pxValidate ? " v" : "");
    sxEntry& tEntry = mEntries[tKey];
    if (tEntry.mDone) {
        mxCall(pxReceiver, std::move(pxAnswered), tEntry);
        return;
    }
    // Whoever finds no other waiter sends the question; later askers just join the list.
    const bool tFirst = tEntry.mWaiters.isEmpty();
    tEntry.mWaiters.append({QPointer<QObject>(pxReceiver), std::move(pxAnswered)});
    if (!tFirst)
        return;
    sxDnsQuestion tQuestion;
    tQuestion.mServerName = mServer;
    tQuestion.mServerAddress = mServer;
    tQuestion.mName = pxName;
    tQuestion.mType = pxType;
    tQuestion.mDnssecOk = pxValidate;
    tQuestion.mTimeoutMs = 4000;
    // The run fills the upper 32 bits and the question the lower: the first question of run 2 has
    // the id 2 * 2^32 + 0.
    const quint64 tId = quint64(mRun) << 32 | mNextQuestion++;
    mKeyOfId.insert(tId, tKey);
    ++mAsked;
    mAsker->mxAsk(tId, tQuestion, pxValidate, mTrustAnchorFile);
}

void cxMailQuestions::mxOnAnswered(quint64 pxId, const sxDnsServerAnswer& pxAnswer,
                             const sxDnssecVerdict& pxVerdict)
{
    const QString tKey = mKeyOfId.take(pxId);
    const auto tFound = mEntries.find(tKey);
    if (tKey.isEmpty() || tFound == mEntries.end())
        return; // a question of an earlier run
    tFound->mDone = true;
    tFound->mAnswer = pxAnswer;
    tFound->mVerdict = pxVerdict;
    // The waiters are moved out and the entry copied before any callback runs. A callback may call
    // mxAsk or mxNewRun, which change mEntries and can leave tFound invalid.
    const auto tWaiters = std::move(tFound->mWaiters);
    tFound->mWaiters.clear();
    const sxEntry tEntry = tFound.value();
    for (const auto& tWaiter : tWaiters)
        if (tWaiter.first)
            tWaiter.second(tEntry.mAnswer, tEntry.mVerdict);
}

void cxMailQuestions::mxCall(QObject* pxReceiver, tAnswered pxAnswered, const sxEntry& pxEntry)
{
    // Copied, since mxNewRun may clear the entry before the timer fires.
    const sxDnsServerAnswer tAnswer = pxEntry.mAnswer;
    const sxDnssecVerdict tVerdict = pxEntry.mVerdict;
    // Later, as an answer from the server would come: the asker's state is set up by then.
    QTimer::singleShot(0, pxReceiver, [pxAnswered, tAnswer, tVerdict] { pxAnswered(tAnswer, tVerdict); });
}

QStringList cxMailQuestions::mxRdataOf(const sxDnsServerAnswer& pxAnswer, const QString& pxType)
{
    QStringList tRdata;
    for (const QString& tLine : pxAnswer.mAnswer) {
        // An answer can hold other types too, such as the CNAME that led to an address, so the
        // type is compared.
        const cxDnsRecordText::sxRecord tRecord = cxDnsRecordText::mxRecord(tLine);
        if (tRecord.mValid && tRecord.mType == pxType)
            tRdata << tRecord.mData;
    }
    return tRdata;
}

QString cxMailQuestions::mxReverseName(const QHostAddress& pxAddress)
{
    QString tName;
    if (pxAddress.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 tValue = pxAddress.toIPv4Address();
        for (int tShift = 0; tShift < 32; tShift += 8)
            tName += QString::number((tValue >> tShift) & 0xff) + QLatin1Char('.');
        return tName + QStringLiteral("in-addr.arpa.");
    }
    const Q_IPV6ADDR tBytes = pxAddress.toIPv6Address();
    // Runs from the last byte to the first, low nibble before high: a last byte of 0x25 begins the
    // name with "5.2.".
    for (int tIndex = 15; tIndex >= 0; --tIndex) {
        tName += QString::number(tBytes[tIndex] & 0x0f, 16) + QLatin1Char('.');
        tName += QString::number(tBytes[tIndex] >> 4, 16) + QLatin1Char('.');
    }
    return tName + QStringLiteral("ip6.arpa.");
}
