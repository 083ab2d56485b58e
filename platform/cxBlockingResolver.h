#pragma once
#include <string>
#include <vector>

// One name resolution through the system resolver, blocking, in plain C++: it runs on a thread
// that holds nothing of the toolkit, so that a resolver which never answers can be left behind.

// What to resolve: a name (in its ASCII form) to its addresses, or an address to its name.
struct sxResolverQuery
{
    bool mReverse = false;           // true: address to name; false: name to addresses
    std::string mName;               // forward: the ASCII (ACE) form of the name
    bool mAllFamilies = false;       // forward: every family the name has, not only those this
                                     // host has addresses of (as a check of the name's records)
    int mFamily = 0;                 // reverse: AF_INET or AF_INET6
    unsigned char mAddress[16] = {}; // reverse: the address in network order (4 or 16 bytes)
};

// What the resolver said, before any toolkit type is made of it.
struct sxResolverAnswer
{
    struct sxAddress
    {
        int mFamily = 0;                 // AF_INET or AF_INET6
        unsigned char mBytes[16] = {};   // network order, 4 or 16 bytes used
        unsigned int mScopeId = 0;       // IPv6 scope (interface index), 0 when none
    };
    int mGaiError = 0;                   // forward: 0 or the getaddrinfo error (EAI_...)
    std::string mGaiErrorText;           // forward: the resolver's own text for mGaiError
    std::vector<sxAddress> mAddresses;   // forward: the addresses in the resolver's order
    std::string mName;                   // reverse: the name found, or the numeric form
};

class cxBlockingResolver
{
public:
    static sxResolverAnswer mxResolve(const sxResolverQuery& pxQuery);
};
