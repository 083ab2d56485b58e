#pragma once
#include "dns/sxDnsServerAnswer.h"
#include "dns/sxDnssecVerdict.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class cxDnsAsker;
class QHostAddress;

// The mail check's DNS questions, asked of one name server and each asked once per run: a
// second asker of the same name and type gets the first one's answer. Answers belonging to a
// run that has ended are dropped; nothing waits for them.
class cxMailQuestions : public QObject
{
    Q_OBJECT
public:
    using tAnswered = std::function<void(const sxDnsServerAnswer&, const sxDnssecVerdict&)>;

    explicit cxMailQuestions(QObject* pxParent);

    // A new run asking pxServer (an address), validating from pxTrustAnchorFile (empty: the
    // root's key) where asked to; what the last run asked and got is forgotten.
    void mxNewRun(const QString& pxServer, const QString& pxTrustAnchorFile);
    // pxAnswered is called once, later, on this object's thread, while pxReceiver lives.
    void mxAsk(QObject* pxReceiver, const QString& pxName, const QString& pxType, bool pxValidate,
               tAnswered pxAnswered);
    int mxQuestionsAsked() const { return mAsked; } // questions sent in this run

    // The rdata of the answer section's records of pxType, in answer order.
    static QStringList mxRdataOf(const sxDnsServerAnswer& pxAnswer, const QString& pxType);
    // "4.3.2.1.in-addr.arpa." or the nibbles under ip6.arpa.
    static QString mxReverseName(const QHostAddress& pxAddress);

private:
    struct sxEntry
    {
        bool mDone = false;
        sxDnsServerAnswer mAnswer;
        sxDnssecVerdict mVerdict;
        QList<QPair<QPointer<QObject>, tAnswered>> mWaiters;
    };
    void mxOnAnswered(quint64 pxId, const sxDnsServerAnswer& pxAnswer, const sxDnssecVerdict& pxVerdict);
    static void mxCall(QObject* pxReceiver, tAnswered pxAnswered, const sxEntry& pxEntry);

    cxDnsAsker* mAsker;
    QString mServer;
    QString mTrustAnchorFile;
    quint32 mRun = 0;                 // the current run's number, in the questions' ids
    quint32 mNextQuestion = 0;
    int mAsked = 0;
    QHash<quint64, QString> mKeyOfId; // questions of this run under way
    QHash<QString, sxEntry> mEntries; // by "name type validate", of this run
};
