/*
 * Puts a verdict into words, state first.
 */
#include "dns/sxDnssecVerdict.h"

QString sxDnssecVerdict::mxText() const
{
    // Indexed by mState, so the order must match eState: Bogus is 2.
    static const char* const names[] = {"Secure", "Insecure", "Bogus", "Indeterminate"};
    const QString name = QString::fromLatin1(names[mState]);
    return mReason.isEmpty() ? name : name + QStringLiteral(" \u2014 ") + mReason;
}
