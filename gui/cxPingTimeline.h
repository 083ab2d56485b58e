#pragma once
#include <QColor>
#include <QImage>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class cxRoundTripSeries;
class QPainter;

// One host's round trips as drawn by the timeline.
struct sxTimelineTrace {
    QString mHost;                                   // the host as the row shows it
    QColor mColour;                                  // its points, band and legend entry
    QSharedPointer<const cxRoundTripSeries> mSeries; // grows while the run goes on
};

// The round trips of the selected Ping rows over time: a point per reply, a mark on the time
// axis per lost request, the average and the jitter band drawn faintly. A new reply is drawn
// onto the kept picture alone; the whole picture is drawn again only when the scale grows,
// which happens a logarithmic number of times in a run.
class cxPingTimeline : public QWidget
{
    Q_OBJECT
public:
    // The extent of both axes: rounds on the time axis, milliseconds on the other.
    struct sxScale {
        int mRounds = 0;   // rounds the time axis holds
        double mTopMs = 0; // round trip at the top of the plot, ms
        bool operator==(const sxScale& pxOther) const
        {
            return mRounds == pxOther.mRounds && mTopMs == pxOther.mTopMs;
        }
    };

    explicit cxPingTimeline(QWidget* pxParent = nullptr);

    void mxSetTraces(const QVector<sxTimelineTrace>& pxTraces);
    const QVector<sxTimelineTrace>& mxTraces() const { return mTraces; }
    // A shown series has grown: draws what is new at the next paint.
    void mxSeriesGrew(const cxRoundTripSeries* pxSeries);

    // The scale that holds every trace, with room to grow.
    static sxScale mxScaleFor(const QVector<sxTimelineTrace>& pxTraces);
    // The whole picture into pxRect; the widget, the report and the tests draw through this.
    static void mxPaint(QPainter& pxPainter, const QRect& pxRect,
                        const QVector<sxTimelineTrace>& pxTraces);
    // Where the plot of pxRect lies (inside the axes and their labels) for the given scale.
    static QRect mxPlotRect(const QRect& pxRect, const QFont& pxFont, const sxScale& pxScale);
    // The position of round pxIndex (0-based) at pxMs on the plot.
    static QPointF mxPointAt(const QRect& pxPlot, const sxScale& pxScale, int pxIndex, double pxMs);
    // The colour of the n-th selected host.
    static QColor mxColour(int pxIndex);

    QSize sizeHint() const override { return {400, 170}; }
    QSize minimumSizeHint() const override { return {200, 110}; }

protected:
    void paintEvent(QPaintEvent* pxEvent) override;
    void resizeEvent(QResizeEvent* pxEvent) override;
    void changeEvent(QEvent* pxEvent) override;

private:
    // Axes, grid and points of every trace up to its current count.
    static void mxPaintBase(QPainter& pxPainter, const QRect& pxRect,
                            const QVector<sxTimelineTrace>& pxTraces, const sxScale& pxScale);
    static void mxPaintSamples(QPainter& pxPainter, const QRect& pxPlot, const sxScale& pxScale,
                               const sxTimelineTrace& pxTrace, int pxTraceIndex, int pxFrom,
                               int pxTo);
    // What changes with every reply and costs the same at any length: bands, averages, legend.
    static void mxPaintOverlay(QPainter& pxPainter, const QRect& pxRect, const QRect& pxPlot,
                               const QVector<sxTimelineTrace>& pxTraces, const sxScale& pxScale);

    QVector<sxTimelineTrace> mTraces;
    QImage mBase;          // axes and the points drawn so far, at the widget's device pixels
    bool mBaseValid = false;
    sxScale mScale;        // the scale mBase was drawn with
    QVector<int> mDrawn;   // samples of each trace already in mBase
};
