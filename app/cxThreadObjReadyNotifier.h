#pragma once
#include <QObject>

class QThread;

// Created on a worker thread once its engine exists; its one signal tells the threads container,
// queued, that the thread is ready.
class cxThreadObjReadyNotifier : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void mxSig_StartUpSeria_ThreadReady(QThread* pxQThread);
};
