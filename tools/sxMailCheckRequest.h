#pragma once
#include "tools/sxSpfSender.h"

#include <QString>
#include <QStringList>

// What the user asks the mail check about one domain.
struct sxMailCheckRequest
{
    QString mDomain;            // as the user typed it
    QStringList mDkimSelectors; // tried before the common ones
    sxSpfSender mSender;        // a sender of the user's choice, its domain the row's; mIp null: none
};
