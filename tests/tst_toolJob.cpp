#include "gui/cxToolJob.h"

#include <QSignalSpy>
#include <QtTest>

// The run state every tool tab shares: the steps of a run, what the job says after each, and
// that it ends exactly once.
class tst_toolJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runEndsOnceAfterItsLastQueryOrItsCancel_data()
    {
        // Steps: 's' starts a run of two queries, 'z' one of none, 'f' one query finishes,
        // 'c' cancels.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("running");    // after the last step
        QTest::addColumn<int>("finishedRuns"); // mxSig_Finished emitted
        QTest::addColumn<int>("cancels");      // of them cancelled
        QTest::addColumn<int>("progress");     // mxSig_Progress emitted
        QTest::newRow("idle") << "" << false << 0 << 0 << 0;
        QTest::newRow("one of two finished") << "sf" << true << 0 << 0 << 1;
        QTest::newRow("both finished") << "sff" << false << 1 << 0 << 2;
        QTest::newRow("late finish after the end counts nothing") << "sfff" << false << 1 << 0 << 2;
        QTest::newRow("cancelled midway") << "sfc" << false << 1 << 1 << 1;
        QTest::newRow("finish after a cancel counts nothing") << "scff" << false << 1 << 1 << 0;
        QTest::newRow("second cancel does nothing") << "scc" << false << 1 << 1 << 0;
        QTest::newRow("cancel while idle does nothing") << "c" << false << 0 << 0 << 0;
        QTest::newRow("finish while idle counts nothing") << "f" << false << 0 << 0 << 0;
        QTest::newRow("nothing to wait for ends at once") << "z" << false << 1 << 0 << 0;
        QTest::newRow("a new run after a cancel") << "scsf" << true << 1 << 1 << 1;
    }
    void runEndsOnceAfterItsLastQueryOrItsCancel()
    {
        QFETCH(QString, steps);
        QFETCH(bool, running);
        QFETCH(int, finishedRuns);
        QFETCH(int, cancels);
        QFETCH(int, progress);
        cxToolJob job;
        QSignalSpy started(&job, &cxToolJob::mxSig_Started);
        QSignalSpy finished(&job, &cxToolJob::mxSig_Finished);
        QSignalSpy progressed(&job, &cxToolJob::mxSig_Progress);
        int starts = 0;
        for (const QChar step : steps) {
            if (step == 's' || step == 'z') {
                job.mxStart(step == 's' ? 2 : 0);
                ++starts;
            } else if (step == 'f') {
                job.mxQueryFinished();
            } else {
                job.mxCancel();
            }
        }
        QCOMPARE(job.mxIsRunning(), running);
        QCOMPARE(started.size(), starts);
        QCOMPARE(finished.size(), finishedRuns);
        int cancelled = 0;
        for (const QList<QVariant>& call : qAsConst(finished))
            cancelled += call.at(0).toBool() ? 1 : 0;
        QCOMPARE(cancelled, cancels);
        QCOMPARE(progressed.size(), progress);
        if (!progressed.isEmpty())
            QCOMPARE(progressed.last().at(1).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_toolJob)
#include "tst_toolJob.moc"
