/*
 * Looks a slot up by its normalized signature and keeps the method until a receiver of another
 * class comes.
 */
#include "icmp/cxQueuedMethod.h"

cxQueuedMethod::cxQueuedMethod(const char* pxSignature)
    : mSignature(QMetaObject::normalizedSignature(pxSignature))
{
}

const QMetaMethod& cxQueuedMethod::mxMethodOf(const QObject* pxReceiver)
{
    const QMetaObject* tClass = pxReceiver->metaObject();
    if (tClass != mClass) {
        mClass = tClass;
        mMethod = tClass->method(tClass->indexOfMethod(mSignature.constData()));
        // An invalid method is kept too: later calls return false without another warning.
        if (!mMethod.isValid())
            qWarning("cxQueuedMethod: %s has no slot %s", tClass->className(), mSignature.constData());
    }
    return mMethod;
}
