#include "tools/cxDnsLookup.h"

#include "platform/cxPlatform.h"
#include "tools/cxDnsOutcomeCheck.h"
#include "tools/cxDnsQueryGate.h"
#include "tools/cxRemoteText.h"

#include <QHostAddress>

namespace {

QList<QDnsLookup::Type> typesOfChoice(quint8 pxRecordChoice)
{
    switch (pxRecordChoice) {
    case 0:
        return {QDnsLookup::A,  QDnsLookup::AAAA, QDnsLookup::CNAME, QDnsLookup::MX,
                QDnsLookup::NS, QDnsLookup::PTR,  QDnsLookup::SRV,   QDnsLookup::TXT};
    case 2: return {QDnsLookup::AAAA};
    case 4: return {QDnsLookup::CNAME};
    case 5: return {QDnsLookup::MX};
    case 6: return {QDnsLookup::NS};
    case 7: return {QDnsLookup::PTR};
    case 8: return {QDnsLookup::SRV};
    case 9: return {QDnsLookup::TXT};
    default: return {QDnsLookup::A};
    }
}

QString typeName(QDnsLookup::Type pxType)
{
    switch (pxType) {
    case QDnsLookup::A: return QStringLiteral("A");
    case QDnsLookup::AAAA: return QStringLiteral("AAAA");
    case QDnsLookup::CNAME: return QStringLiteral("CNAME");
    case QDnsLookup::MX: return QStringLiteral("MX");
    case QDnsLookup::NS: return QStringLiteral("NS");
    case QDnsLookup::PTR: return QStringLiteral("PTR");
    case QDnsLookup::SRV: return QStringLiteral("SRV");
    case QDnsLookup::TXT: return QStringLiteral("TXT");
    default: return QString();
    }
}

sxDnsSection::eFailure failureOf(QDnsLookup::Error pxError)
{
    switch (pxError) {
    case QDnsLookup::NoError: return sxDnsSection::eFailure_None;
    case QDnsLookup::NotFoundError: return sxDnsSection::eFailure_NoName;
    case QDnsLookup::ServerRefusedError: return sxDnsSection::eFailure_Refused;
    case QDnsLookup::ServerFailureError: return sxDnsSection::eFailure_ServerFailure;
    default: return sxDnsSection::eFailure_Other;
    }
}

} // namespace

cxDnsLookup::cxDnsLookup(QObject* pxParent, const QString& pxHost, quint8 pxRecordChoice,
                         qint32 pxStartDelayMs)
    : QObject(pxParent), mHost(pxHost), mStartDelayMs(pxStartDelayMs),
      mRecordChoice(pxRecordChoice)
{
    if (!QHostAddress(pxHost).isNull()) {
        mAnswer.mAddressGiven = true;
        // Queued: the creator connects to the report after the constructor.
        QMetaObject::invokeMethod(this, &cxDnsLookup::mxLookupNext, Qt::QueuedConnection);
        return;
    }
    for (QDnsLookup::Type type : typesOfChoice(mRecordChoice))
        mPendingLookups.append(new QDnsLookup(type, pxHost, this));
    mTimeoutTimer.setSingleShot(true);
    connect(&mTimeoutTimer, &QTimer::timeout, this, &cxDnsLookup::mxTimeout);
    if (mStartDelayMs != 0) {
        mStartTimer.setSingleShot(true);
        connect(&mStartTimer, &QTimer::timeout, this, &cxDnsLookup::mxLookupNext);
        mStartTimer.start(mStartDelayMs);
    } else {
        mxLookupNext();
    }
}

void cxDnsLookup::mxLookupNext()
{
    if (mPendingLookups.isEmpty()) {
        mTimeoutTimer.stop();
        emit mxSig_Result(mHost, mAnswer);
        deleteLater();
        return;
    }
    QDnsLookup* lookup = mPendingLookups.first();
    connect(lookup, &QDnsLookup::finished, this, &cxDnsLookup::mxOnLookupResult);
    // The limit starts when the resolver takes the query, not while it waits for a thread.
    cxDnsQueryGate::mxShared().mxStart(lookup, [this] { mTimeoutTimer.start(mTimeoutMs); });
}

void cxDnsLookup::mxOnLookupResult()
{
    QDnsLookup* lookup = mPendingLookups.first();
    if (lookup->error() == QDnsLookup::InvalidReplyError) {
        // The toolkit reports an existing name without such a record and a question without
        // answer alike: the resolver tells them apart, within the same time limit.
        mOutcomeCheck = new cxDnsOutcomeCheck(this, mHost, int(lookup->type()));
        connect(mOutcomeCheck, &cxDnsOutcomeCheck::mxSig_Outcome, this, &cxDnsLookup::mxOnOutcome);
        mOutcomeCheck->mxStart();
        return;
    }
    mxTakeResult(lookup->error() == QDnsLookup::NoError ? QString() : lookup->errorString(),
                 failureOf(lookup->error()));
}

void cxDnsLookup::mxOnOutcome(int pxOutcome)
{
    mxDropOutcomeCheck();
    if (pxOutcome == cxPlatform::eDnsOutcome_NoRecord)
        mxTakeResult(QString(), sxDnsSection::eFailure_None);
    else if (pxOutcome == cxPlatform::eDnsOutcome_NoAnswer)
        mxTakeResult(tr("Connection timeout. Please check your network configuration"),
                     sxDnsSection::eFailure_NoAnswer);
    else
        mxTakeResult(mPendingLookups.first()->errorString(),
                     pxOutcome == cxPlatform::eDnsOutcome_NoName ? sxDnsSection::eFailure_NoName
                                                                 : sxDnsSection::eFailure_Other);
}

void cxDnsLookup::mxTakeResult(const QString& pxError, sxDnsSection::eFailure pxFailure)
{
    mTimeoutTimer.stop();
    QDnsLookup* lookup = mPendingLookups.takeFirst();
    if (!pxError.isEmpty())
        mxAppendFailure(lookup->type(), pxError, pxFailure);
    else
        mxAppendSection(lookup);
    lookup->deleteLater(); // may still be inside its finished()
    mxLookupNext();
}

void cxDnsLookup::mxDropOutcomeCheck()
{
    if (!mOutcomeCheck)
        return;
    mOutcomeCheck->disconnect(this);
    mOutcomeCheck->deleteLater();
    mOutcomeCheck = nullptr;
}

void cxDnsLookup::mxTimeout()
{
    mxDropOutcomeCheck();
    // Given up: its late answer is not ours, and the gate keeps it until the resolver is done.
    QDnsLookup* lookup = mPendingLookups.takeFirst();
    mxAppendFailure(lookup->type(), tr("Connection timeout. Please check your network configuration"),
                    sxDnsSection::eFailure_NoAnswer);
    cxDnsQueryGate::mxShared().mxGiveUp(lookup);
    mxLookupNext();
}

void cxDnsLookup::mxAppendFailure(QDnsLookup::Type pxType, const QString& pxError,
                                  sxDnsSection::eFailure pxFailure)
{
    sxDnsSection section;
    section.mType = typeName(pxType);
    section.mError = pxError;
    section.mFailure = pxFailure;
    mAnswer.mSections << section;
}

void cxDnsLookup::mxAppendSection(const QDnsLookup* pxLookup)
{
    sxDnsSection section;
    section.mType = typeName(pxLookup->type());
    QStringList& values = mAnswer.mValues;
    // The toolkit hands back an empty name for one it cannot read (markup, invalid characters).
    auto addValue = [&](const QString& pxValue) {
        if (pxValue.isEmpty())
            section.mUnreadableName = true;
        else
            values << pxValue;
    };
    auto addDomainNames = [&](const QList<QDnsDomainNameRecord>& pxRecords) {
        for (const QDnsDomainNameRecord& record : pxRecords) {
            section.mRows << QStringList{record.name(), record.value(),
                                         QString::number(record.timeToLive())};
            addValue(record.value());
        }
    };
    switch (pxLookup->type()) {
    case QDnsLookup::A:
    case QDnsLookup::AAAA:
        for (const QDnsHostAddressRecord& record : pxLookup->hostAddressRecords()) {
            const QString address = record.value().toString();
            section.mRows << QStringList{record.name(), address,
                                         QString::number(record.timeToLive())};
            values << address;
        }
        break;
    case QDnsLookup::CNAME:
        addDomainNames(pxLookup->canonicalNameRecords());
        break;
    case QDnsLookup::NS:
        addDomainNames(pxLookup->nameServerRecords());
        break;
    case QDnsLookup::PTR:
        addDomainNames(pxLookup->pointerRecords());
        break;
    case QDnsLookup::MX:
        section.mColumns = sxDnsSection::eColumns_Mx;
        for (const QDnsMailExchangeRecord& record : pxLookup->mailExchangeRecords()) {
            section.mRows << QStringList{record.name(), QString::number(record.preference()),
                                         record.exchange(), QString::number(record.timeToLive())};
            addValue(record.exchange());
        }
        break;
    case QDnsLookup::SRV:
        section.mColumns = sxDnsSection::eColumns_Srv;
        for (const QDnsServiceRecord& record : pxLookup->serviceRecords()) {
            section.mRows << QStringList{record.name(), record.target(),
                                         QString::number(record.port()),
                                         QString::number(record.priority()),
                                         QString::number(record.weight()),
                                         QString::number(record.timeToLive())};
            addValue(record.target());
        }
        break;
    case QDnsLookup::TXT:
        // One record is one value.
        for (const QDnsTextRecord& record : pxLookup->textRecords()) {
            const QString value = cxRemoteText::mxTxtRecord(record.values());
            section.mRows << QStringList{record.name(), value, QString::number(record.timeToLive())};
            values << value;
        }
        break;
    default:
        break;
    }
    mAnswer.mSections << section;
}
