#include "tools/cxRemoteText.h"

QString cxRemoteText::mxDecode(const QByteArray& pxBytes)
{
    // The QByteArray overload of fromUtf8 stops at the first NUL; the length form does not.
    QString text = QString::fromUtf8(pxBytes.constData(), pxBytes.size());
    text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    return text;
}

QString cxRemoteText::mxTxtRecord(const QList<QByteArray>& pxStrings)
{
    QByteArray joined;
    for (const QByteArray& string : pxStrings)
        joined += string;
    return mxDecode(joined);
}

QString cxRemoteText::mxOneLine(QString pxValue)
{
    for (QChar& c : pxValue)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return pxValue.simplified();
}
