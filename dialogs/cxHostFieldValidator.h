#pragma once
#include "dialogs/cxQValidator_Replacement.h"

class QLineEdit;

// The host fields' validator. Whitespace runs become one separating comma (blanks beside a
// comma join it), characters that never occur in a host or an address block are dropped (the
// slash stays: "192.0.2.0/24"), and text of several lines
// pasted into the field (a mail, a log) is reduced to the hosts it names, as smart paste does.
class cxHostFieldValidator : public cxQValidator_Replacement
{
    Q_OBJECT
public:
    explicit cxHostFieldValidator(QLineEdit* pxField);

    State validate(QString& pxInput, int& pxPos) const override;

private:
    QString mPrevious; // the field's text before the edit being validated
};
