#pragma once
#include <QFutureWatcher>
#include <QObject>
#include <QString>

// Asks the system's resolver once more, on a thread of its own, what one DNS question gets: tells an
// existing name without a record of the type from a question that got no answer, which the
// toolkit reports alike. Reports once through mxSig_Outcome on the GUI thread; deleting it
// before that drops the outcome.
class cxDnsOutcomeCheck : public QObject
{
    Q_OBJECT
public:
    cxDnsOutcomeCheck(QObject* pxParent, const QString& pxName, int pxType);
    void mxStart();

Q_SIGNALS:
    void mxSig_Outcome(int pxOutcome); // a cxPlatform::eDnsOutcome

private:
    QString mName;                // the question's name
    int mType;                    // the question's record type number
    QFutureWatcher<int> mWatcher; // brings the worker's outcome to this object's thread
};
