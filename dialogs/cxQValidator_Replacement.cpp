#include "dialogs/cxQValidator_Replacement.h"

cxQValidator_Replacement::cxQValidator_Replacement(QObject* pxParent, const QRegExp& pxFind,
                                                   const QString& pxReplacement,
                                                   const QRegExp& pxRemove)
    : QValidator(pxParent), mFind(pxFind), mReplacement(pxReplacement), mRemove(pxRemove)
{
}

QValidator::State cxQValidator_Replacement::validate(QString& pxInput, int& pxPos) const
{
    Q_UNUSED(pxPos) // the field keeps its cursor where the edit left it
    fixup(pxInput);
    return Acceptable;
}

void cxQValidator_Replacement::fixup(QString& pxInput) const
{
    pxInput.replace(mFind, mReplacement);
    if (!mRemove.isEmpty())
        pxInput.remove(mRemove);
}
