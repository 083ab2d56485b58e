#pragma once
#include <QString>
#include <QVector>

// One line of a domain's mail check: what was looked at (a topic such as "SPF" or "MX
// mx1.example.net"), how it stands and why, in plain text; the window makes the markup.
struct sxMailFinding
{
    enum eLevel {
        eLevel_Ok,
        eLevel_Info,
        eLevel_Warning,
        eLevel_Problem
    };
    eLevel mLevel = eLevel_Ok;
    QString mTopic;
    QString mText;
};

using sxMailFindings = QVector<sxMailFinding>;
