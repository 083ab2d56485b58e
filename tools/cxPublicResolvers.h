#pragma once
#include <QString>

// The well-known public resolvers, which large blacklist zones refuse to answer: their service
// addresses and who runs them.
class cxPublicResolvers
{
public:
    // The operator's name when pxAddress is one of their service addresses ("Quad9"); else empty.
    static QString mxOperator(const QString& pxAddress);
};
