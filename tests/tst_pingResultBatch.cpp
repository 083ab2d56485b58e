#include "icmp/cxIcmpResultReceiver.h"
#include "icmp/cxPingResultBatch.h"

#include <QtTest>

// Stands where the window stands: writes down every batch it is sent.
class kbBatchReceiver : public cxIcmpResultReceiver
{
    Q_OBJECT
public:
    QList<QStringList> mBatches; // the labels of each batch's pieces, in arrival order

    void mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults) override
    {
        QStringList texts;
        for (const sxPingResult& result : pxResults)
            texts << result.mError;
        mBatches << texts;
    }
    void mxTraceUpdateTraceId(ushort) override {}
    void mxTraceResults_ToGui(ushort, uchar, sxTraceHop) override {}
    void mxTraceResults_ReverseDns(QString, QString) override {}
    void mxTraceMarkFinalHop(uchar, uchar) override {}
    void mxTraceComplete(ushort, uchar) override {}
};

// The Ping results on their way from an engine to the window: pieces that come close together
// arrive in one call, in order, and none is lost or sent to another receiver.
class tst_pingResultBatch : public QObject
{
    Q_OBJECT

    // A piece told apart by its label.
    static sxPingResult piece(const QString& pxLabel)
    {
        sxPingResult result;
        result.mHost = QStringLiteral("127.0.0.1");
        result.mPingId = 1;
        result.mKind = sxPingResult::eFault;
        result.mError = pxLabel;
        return result;
    }

private Q_SLOTS:
    void piecesCloseTogetherArriveInOneCallInOrder()
    {
        kbBatchReceiver window;
        cxPingResultBatch batch(nullptr);
        for (const char* text : {"start", "reply 1", "reply 2"})
            batch.mxAdd(&window, piece(text));
        QTRY_COMPARE(window.mBatches.size(), 1);
        QCOMPARE(window.mBatches[0], (QStringList{"start", "reply 1", "reply 2"}));
        // A piece after the batch has gone waits for a call of its own.
        batch.mxAdd(&window, piece("statistics"));
        QTRY_COMPARE(window.mBatches.size(), 2);
        QCOMPARE(window.mBatches[1], QStringList{"statistics"});
    }

    void anotherReceiverGetsOnlyWhatCameAfterIt()
    {
        kbBatchReceiver first;
        kbBatchReceiver second;
        cxPingResultBatch batch(nullptr);
        batch.mxAdd(&first, piece("to the first"));
        batch.mxAdd(&second, piece("to the second"));
        QTRY_COMPARE(second.mBatches.size(), 1);
        QCOMPARE(first.mBatches, QList<QStringList>{QStringList{"to the first"}});
        QCOMPARE(second.mBatches, QList<QStringList>{QStringList{"to the second"}});
    }

    // What waits is sent at once, before the receiver may go; nothing waiting sends nothing.
    void flushSendsWhatWaitsOnce()
    {
        kbBatchReceiver window;
        cxPingResultBatch batch(nullptr);
        batch.mxFlush();
        batch.mxAdd(&window, piece("reply"));
        batch.mxFlush();
        batch.mxFlush();
        QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
        QCOMPARE(window.mBatches, QList<QStringList>{QStringList{"reply"}});
    }
};

QTEST_GUILESS_MAIN(tst_pingResultBatch)
#include "tst_pingResultBatch.moc"
