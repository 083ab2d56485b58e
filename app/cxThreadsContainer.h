#pragma once
#include <QList>
#include <QObject>

class QThread;

// Starts the worker threads strictly one after the other (the next only once the previous has
// reported ready), makes the program ready for use after the last one, and stops them at quit.
class cxThreadsContainer : public QObject
{
    Q_OBJECT
public:
    void mxAddThread(QThread* pxQThread); // appends to both lists
    void mxStartUpSeria_Start();
    void mxQuitAllThreads();              // newest first; deletes each thread object

public Q_SLOTS:
    void mxStartUpSeria_ThreadReady(QThread* pxQThread);
    void mxStartUpSeria_AllReady();

private:
    QList<QThread*> mAllThreads; // registration order; used at quit
    QList<QThread*> mPending;    // not yet started or not yet ready
};
