#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

// Answers every message box that opens while it lives, whenever it opens (after a network
// reply, during the quit), and keeps what the last one said.
//
//   kbMessageBoxCatcher boxes;
//   ...                                   // something that may show a box later
//   QCOMPARE(boxes.mxShown(), QString("Information|Unable to ..."));
class kbMessageBoxCatcher : public QObject
{
public:
    kbMessageBoxCatcher();
    QString mxShown() const { return mShown; }   // "title|text" of the last box, or empty
    bool mxPlainText() const { return mPlainText; } // that box showed its text as plain text

private:
    QTimer mPoll;            // every 50 ms
    QString mShown;
    bool mPlainText = false;
};
