#pragma once
#include "tools/sxRdapAnswer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// Reads an RDAP answer (RFC 9083 JSON) into readable text and the summary facts. Pure: no
// state, no I/O; any bytes give either a valid answer or an error text.
class cxRdapJson
{
public:
    enum eClass { eClass_Domain, eClass_Network, eClass_Autnum }; // the object class expected

    static sxRdapAnswer mxRead(const QByteArray& pxJson, eClass pxClass);

private:
    static void mxEntities(const QJsonArray& pxEntities, int pxDepth, QStringList& pxLines,
                           QString& pxRegistrant);
    static void mxEvents(const QJsonArray& pxEvents, QStringList& pxLines, QString& pxExpiration);
    static QString mxRegistrarLink(const QJsonArray& pxLinks);
    static QString mxLine(const QString& pxKey, const QString& pxValue);
    static QString mxStrings(const QJsonArray& pxArray); // joined by ", "
    static QStringList mxCidrs(const QJsonObject& pxNetwork);
    static QList<quint32> mxOriginAsns(const QJsonObject& pxNetwork);
};
