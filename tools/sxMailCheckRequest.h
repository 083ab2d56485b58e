#pragma once
#include <QString>
#include <QStringList>

// What the user asks the mail check about one domain.
struct sxMailCheckRequest
{
    QString mDomain;            // as the user typed it
    QStringList mDkimSelectors; // tried before the common ones
};
