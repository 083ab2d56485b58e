#include "tools/cxMailDns.h"

#include "dns/cxDnsClient.h"
#include "dns/cxDnsRecordText.h"
#include "tools/cxRemoteText.h"

#include <QRegularExpression>

cxMailDns::cxMailDns(const sxDnsQuestion& pxServer) : mServer(pxServer) {}

sxMailDnsReply cxMailDns::mxAsk(const QString& pxName, const QString& pxType)
{
    if (mCancelled) {
        sxMailDnsReply cancelled;
        cancelled.mError = QStringLiteral("Cancelled");
        return cancelled;
    }
    QString name = pxName.toLower();
    if (!name.endsWith(QLatin1Char('.')))
        name += QLatin1Char('.');
    const QString key = name + QLatin1Char(' ') + pxType.toUpper();
    std::promise<sxMailDnsReply> promise;
    std::shared_future<sxMailDnsReply> reply;
    bool ours = false;
    {
        std::lock_guard<std::mutex> guard(mLock);
        auto found = mReplies.find(key);
        if (found == mReplies.end()) {
            reply = promise.get_future().share();
            mReplies.emplace(key, reply);
            ours = true;
        } else {
            reply = found->second;
        }
    }
    if (ours)
        promise.set_value(mxAskServer(name, pxType.toUpper()));
    return reply.get();
}

sxMailDnsReply cxMailDns::mxAskServer(const QString& pxName, const QString& pxType)
{
    static const QRegularExpression line(QStringLiteral("^(\\S+)\\s+(\\d+)\\s+(\\S+)\\s+(\\S+)\\s*(.*)$"));
    sxDnsQuestion question = mServer;
    question.mName = pxName;
    question.mType = pxType;
    ++mAsked;
    const sxDnsServerAnswer answer = cxDnsClient::mxAsk(question);
    sxMailDnsReply reply;
    if (!answer.mError.isEmpty()) {
        reply.mError = answer.mError;
        return reply;
    }
    if (answer.mRcode == QLatin1String("NXDOMAIN")) {
        reply.mStatus = sxMailDnsReply::eStatus_NoName;
        return reply;
    }
    if (answer.mRcode != QLatin1String("NOERROR")) {
        reply.mError = QStringLiteral("%1 answered %2").arg(answer.mServerAddress, answer.mRcode);
        return reply;
    }
    for (const QString& record : answer.mAnswer) {
        const QRegularExpressionMatch match = line.match(record);
        if (match.hasMatch() && match.captured(4).compare(pxType, Qt::CaseInsensitive) == 0)
            reply.mRecords << match.captured(5);
    }
    reply.mStatus = reply.mRecords.isEmpty() ? sxMailDnsReply::eStatus_NoRecords
                                             : sxMailDnsReply::eStatus_Records;
    return reply;
}

QString cxMailDns::mxTxtText(const QString& pxRdata)
{
    return cxRemoteText::mxTxtRecord(cxDnsRecordText::mxCharacterStrings(pxRdata));
}
