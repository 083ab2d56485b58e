#pragma once
#include <QObject>

// The run of one tool tab, in the shape every tool shares: started with the number of queries
// it waits for, it counts them as they finish and ends once, when the last one has finished or
// when it is cancelled. A query that finishes while no run is going counts for nothing.
class cxToolJob : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A run of pxQueries queries; none ends it at once.
    void mxStart(int pxQueries);
    // Ends the running run at once; its queries' later results count for nothing.
    void mxCancel();
    // One query of the run has finished; the last one ends the run.
    void mxQueryFinished();

    bool mxIsRunning() const { return mRunning; }
    int mxFinished() const { return mFinished; } // queries finished in the current or last run
    int mxTotal() const { return mTotal; }       // queries of the current or last run

Q_SIGNALS:
    void mxSig_Started(int pxTotal);
    void mxSig_Progress(int pxFinished, int pxTotal);
    void mxSig_Finished(bool pxCancelled); // once for every start

private:
    void mxEnd(bool pxCancelled);

    bool mRunning = false;
    int mTotal = 0;
    int mFinished = 0;
};
