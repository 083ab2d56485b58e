#pragma once
#include "dns/sxDnsQuestion.h"

#include <QList>
#include <QString>

// The system's name servers, as resolv.conf names them (ldns reads it).
class cxDnsSystemServers
{
public:
    // pxQuestion with each server's address and port, asking with recursion; empty with
    // pxError set when there is none.
    static QList<sxDnsQuestion> mxQuestions(const sxDnsQuestion& pxQuestion, QString* pxError);
};
