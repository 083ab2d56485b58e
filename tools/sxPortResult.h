#pragma once
#include <QMetaType>
#include <QString>
#include <QVector>

// One tested port of a Port Scan run.
struct sxPortResult
{
    quint16 mPort = 0;
    bool mOpen = false;  // a connection was made; else refused or unanswered
    QString mNotTested;  // the probe could not open its socket, and why: nothing is known
};
