#pragma once
#include <QByteArray>
#include <QMetaMethod>
#include <QObject>

// A slot called by name with queued calls. The method is looked up once per class of receiver:
// finding it by name costs about as much as the rest of a queued call. Used on one thread only.
class cxQueuedMethod
{
public:
    // pxSignature as the class declares it, "name(type,type)".
    explicit cxQueuedMethod(const char* pxSignature);

    // Queues the call on pxReceiver; false when there is no receiver or no such slot.
    template <typename... Args> bool mxInvoke(QObject* pxReceiver, Args... pxArgs)
    {
        return pxReceiver && mxMethodOf(pxReceiver).invoke(pxReceiver, Qt::QueuedConnection, pxArgs...);
    }

private:
    const QMetaMethod& mxMethodOf(const QObject* pxReceiver);

    QByteArray mSignature;                // normalized
    const QMetaObject* mClass = nullptr;  // the class mMethod was found in
    QMetaMethod mMethod;
};
