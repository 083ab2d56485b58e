/*
 * Turns the reply's raw bytes into text, leaving mBody itself whole.
 */
#include "http/sxHttpReply.h"

QString sxHttpReply::mxText() const
{
    const int zero = mBody.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? mBody : mBody.left(zero));
}
