#pragma once
#include <QRegExp>
#include <QString>
#include <QValidator>

// Rewrites a field's text on every edit instead of rejecting it: each match of the find pattern
// becomes the replacement, then each match of the removal pattern is deleted. Always
// acceptable, so typing never stalls.
class cxQValidator_Replacement : public QValidator
{
    Q_OBJECT
public:
    cxQValidator_Replacement(QObject* pxParent, const QRegExp& pxFind, const QString& pxReplacement,
                             const QRegExp& pxRemove);

    State validate(QString& pxInput, int& pxPos) const override;
    void fixup(QString& pxInput) const override;

private:
    QRegExp mFind;
    QString mReplacement;
    QRegExp mRemove;
};
