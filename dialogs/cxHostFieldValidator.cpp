#include "dialogs/cxHostFieldValidator.h"

#include "dialogs/cxSmartPaste.h"

#include <QLineEdit>

cxHostFieldValidator::cxHostFieldValidator(QLineEdit* pxField)
    : cxQValidator_Replacement(pxField, QRegExp(QStringLiteral("(\\s*,[\\s,]*|\\s+)")),
                               QStringLiteral(","), QRegExp(QStringLiteral("[#+*!?&=]"))),
      mPrevious(pxField->text())
{
    connect(pxField, &QLineEdit::textChanged, this, [this](const QString& pxText) { mPrevious = pxText; });
}

QValidator::State cxHostFieldValidator::validate(QString& pxInput, int& pxPos) const
{
    // Only a paste brings a line break; what it inserted lies between the parts of the text
    // before and after it that the edit left alone.
    if (pxInput.contains(QLatin1Char('\n')) || pxInput.contains(QLatin1Char('\r'))) {
        const int tMost = qMin(mPrevious.size(), pxInput.size());
        int tHead = 0;
        while (tHead < tMost && mPrevious.at(tHead) == pxInput.at(tHead))
            ++tHead;
        int tTail = 0;
        while (tTail < tMost - tHead
               && mPrevious.at(mPrevious.size() - 1 - tTail) == pxInput.at(pxInput.size() - 1 - tTail))
            ++tTail;
        const QString tInserted = pxInput.mid(tHead, pxInput.size() - tHead - tTail);
        const QString tHosts = cxSmartPaste::mxHostTokens(tInserted).join(QLatin1Char(','));
        pxInput = pxInput.left(tHead) + tHosts + pxInput.right(tTail);
        pxPos = tHead + tHosts.size();
    }
    return cxQValidator_Replacement::validate(pxInput, pxPos);
}
