#pragma once
#include <QVector>

// The round trips of one ping run in the order they came: a time for each reply, a gap for
// each request that got none. Kept beside the row so that the timeline can draw a run live and
// again after it ended; running sums keep the average and the jitter band O(1) per reply.
class cxRoundTripSeries
{
public:
    void mxAddReply(double pxMs);
    void mxAddLoss();

    int mxCount() const { return mMs.size(); } // replies and losses together
    bool mxIsLost(int pxIndex) const { return mMs.at(pxIndex) < 0; }
    double mxMs(int pxIndex) const { return mMs.at(pxIndex); } // < 0 for a loss
    int mxReplies() const { return mReplies; }
    int mxLosses() const { return mMs.size() - mReplies; }
    double mxMaxMs() const { return mMaxMs; } // 0 before the first reply
    double mxAverageMs() const;               // 0 before the first reply
    double mxDeviationMs() const;             // population standard deviation of the replies, ms

private:
    QVector<double> mMs; // round trip in ms per request, in order; -1 for a loss
    int mReplies = 0;    // entries of mMs that are replies
    double mSumMs = 0;   // sum of the replies' times, ms
    double mSumSqMs = 0; // sum of their squares, ms²
    double mMaxMs = 0;   // longest reply, ms
};
