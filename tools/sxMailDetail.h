#pragma once
#include <QString>
#include <QStringList>

// A block of a domain's details below its check lines, plain text as read or worked out: the
// window escapes and lays it out.
struct sxMailDetail
{
    QString mTitle;     // "SPF of example.net"
    QStringList mLines; // in order
};
