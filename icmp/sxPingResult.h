#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

// One piece of a Ping tab run's output, as the tools engine hands it to the window.
struct sxPingResult
{
    QString mHost;            // the host as the run was asked for
    quint16 mPingId = 0;      // the engine's id of the run
    QString mText;            // the transcript fragment (HTML)
    QStringList mFinalValues; // with the run's last piece: average, min, max, loss, jitter
    bool mAtStart = false;    // the run's first piece: the row takes the run's id
};
Q_DECLARE_METATYPE(sxPingResult)
Q_DECLARE_METATYPE(QVector<sxPingResult>)
