// The round-trip timeline of the Ping tab and the hop chart of the Traceroute tab: what they
// take from the results, and what they draw.
#include "gui/cxChartSvg.h"
#include "gui/cxPingRoundTrips.h"
#include "gui/cxPingTimeline.h"
#include "gui/cxRoundTripSeries.h"
#include "gui/cxTraceHopChart.h"
#include "icmp/cxIcmpProtocol.h"
#include "icmp/sxPingResult.h"
#include "icmp/sxTraceHop.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QXmlStreamReader>
#include <QtTest>

// Lets a QVariant hold a sample, which the test table needs for its "sample" column and for
// QFETCH. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(sxPingSample)

namespace {
// The item role under which a row carries its id. The rows and cxPingRoundTrips have to be given
// the same role, since samples are filed by id and not by row number.
constexpr int IdRole = Qt::UserRole + 2;

// Takes milliseconds and stores microseconds, so 12.3 becomes 12300.
sxPingSample reply(double pxMs)
{
    sxPingSample tSample;
    tSample.mAnswered = true;
    tSample.mRoundTripUs = pxMs * 1000.0;
    tSample.mSource = "127.0.0.1";
    return tSample;
}

// Relies on a new sample being unanswered. The type tells the reasons apart: a sample with
// EchoReply but no answer is one that timed out.
sxPingSample lost(quint8 pxIcmpType)
{
    sxPingSample tSample;
    tSample.mIcmpType = pxIcmpType;
    return tSample;
}

// A Traceroute row as the tab shows it, with the hop's result behind its first cell; pxLastMs
// < 0: the newest probe timed out.
QList<QStandardItem*> traceRow(const QStringList& pxCells, sxTraceHop::eKind pxKind,
                               const sxPingSummary& pxCounts = {}, double pxLastMs = -1)
{
    // The row always gets 11 cells: value(i) gives an empty string past the end of the list, so
    // callers may pass only the first texts. The items belong to the model once the row is
    // appended.
    QList<QStandardItem*> tItems;
    for (int i = 0; i < 11; ++i)
        tItems << new QStandardItem(pxCells.value(i));
    sxTraceHop tHop;
    tHop.mKind = pxKind;
    tHop.mCounts = pxCounts;
    // The state and the number are set together, so a hop whose newest probe timed out keeps the
    // negative value in mLastMs.
    tHop.mLast = pxLastMs < 0 ? sxTraceHop::eLast_TimedOut : sxTraceHop::eLast_Reply;
    tHop.mLastMs = pxLastMs;
    // The chart reads the hop from this role of the first cell. A row without it, such as the one
    // from markerRow(), gives no bar.
    tItems[0]->setData(QVariant::fromValue(tHop), cxTraceHopChart::HopRole);
    return tItems;
}

// For a hop without replies the callers pass -1 as minimum and maximum, since 0 would look like a
// measured time.
sxPingSummary counts(qint64 pxSent, qint64 pxReceived, double pxAverageMs, double pxMinMs,
                     double pxMaxMs)
{
    sxPingSummary tCounts;
    tCounts.mSent = pxSent;
    tCounts.mReceived = pxReceived;
    tCounts.mAverageMs = pxAverageMs;
    tCounts.mMinMs = pxMinMs;
    tCounts.mMaxMs = pxMaxMs;
    return tCounts;
}

// The marker row that closes the route: no hop behind it.
QList<QStandardItem*> markerRow(const QString& pxText)
{
    QList<QStandardItem*> tItems{new QStandardItem(), new QStandardItem(pxText)};
    for (int i = 2; i < 11; ++i)
        tItems << new QStandardItem();
    return tItems;
}

bool wellFormed(const QString& pxXml, QString* pxError)
{
    QXmlStreamReader tReader(pxXml);
    // The reader also reports its end after an error, so the loop stops on broken XML as well.
    // pxError must not be null and is left empty if all went well.
    while (!tReader.atEnd())
        tReader.readNext();
    *pxError = tReader.errorString();
    return !tReader.hasError();
}
}

// The tests go from data to picture: samples become series, series become the traces of the
// selected rows, and traces or hops are painted. Painting is tested on a QImage by asking the
// chart's own geometry functions where something should be and reading the pixel there. This only
// works if they get the same rectangle, font and scale as mxPaint. Scales, positions and colours
// are therefore part of what is tested, and a change of layout may need other offsets here.
class tst_pingGraphs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The timeline plots the measured round trip, not its rounded text.
    void samplesGiveRoundTrips_data()
    {
        QTest::addColumn<sxPingSample>("sample");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<double>("ms");
        QTest::newRow("reply") << reply(12.3) << false << 12.3;
        // A value rounded to one decimal would arrive as 0.0.
        QTest::newRow("reply under 0.1 ms") << reply(0.04) << false << 0.04;
        // The 0.0 of the lost rows is only a filler; the test does not compare it.
        QTest::newRow("timed out") << lost(cxIcmpProtocol::EchoReply) << true << 0.0;
        QTest::newRow("unreachable") << lost(cxIcmpProtocol::Unreachable) << true << 0.0;
        QTest::newRow("not valid") << lost(cxIcmpProtocol::SendFailed) << true << 0.0;
    }
    void samplesGiveRoundTrips()
    {
        QFETCH(sxPingSample, sample);
        QFETCH(bool, lost);
        QFETCH(double, ms);
        // The tree and the timeline are declared before cxPingRoundTrips, which gets pointers to
        // both, so they are destroyed after it. The model is a child of the tree and goes with it.
        QTreeView tTree;
        tTree.setModel(new QStandardItemModel(&tTree));
        cxPingTimeline tTimeline;
        cxPingRoundTrips tRoundTrips(&tTree, IdRole, &tTimeline);
        // The model has no rows at all, so a series has to be kept for an id whether or not a row
        // carries it.
        tRoundTrips.mxAddSample(1, sample);
        const QSharedPointer<const cxRoundTripSeries> tSeries = tRoundTrips.mxSeries(1);
        QVERIFY(!tSeries.isNull());
        QCOMPARE(tSeries->mxCount(), 1);
        QCOMPARE(tSeries->mxIsLost(0), lost);
        if (!lost)
            QCOMPARE(tSeries->mxMs(0), ms);
    }

    void seriesKeepsOrderAndStatistics()
    {
        cxRoundTripSeries tSeries;
        tSeries.mxAddReply(10);
        tSeries.mxAddLoss();
        tSeries.mxAddReply(30);
        QCOMPARE(tSeries.mxCount(), 3);
        QVERIFY(!tSeries.mxIsLost(0) && tSeries.mxIsLost(1) && !tSeries.mxIsLost(2));
        QCOMPARE(tSeries.mxReplies(), 2);
        QCOMPARE(tSeries.mxLosses(), 1);
        // Losses stay out of the statistics: (10 + 30) / 2 is 20, while a loss counted as 0 would
        // give 13.3.
        QCOMPARE(tSeries.mxAverageMs(), 20.0);
        // Both replies are 10 away from the average. The sum of squares, 200, is divided by the 2
        // replies and not by one less, which would give about 14.1.
        QCOMPARE(tSeries.mxDeviationMs(), 10.0);
        QCOMPARE(tSeries.mxMaxMs(), 30.0);
    }

    // The timeline shows the selected rows' runs, each in its own colour, and follows them.
    void timelineFollowsTheSelectedRows()
    {
        QTreeView tTree;
        auto* tModel = new QStandardItemModel(&tTree);
        // setModel gives the tree a new selection model, so it has to come before anything that
        // follows or changes the selection.
        tTree.setModel(tModel);
        tTree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        tTree.setSelectionBehavior(QAbstractItemView::SelectRows);
        for (const QString& tHost : {"a.test", "b.test", "c.test"}) {
            auto* tItem = new QStandardItem(tHost);
            // The row is appended only afterwards, so rowCount() + 1 gives the ids 1, 2 and 3 for
            // the rows 0, 1 and 2.
            tItem->setData(tModel->rowCount() + 1, IdRole);
            tModel->appendRow(tItem);
        }
        cxPingTimeline tTimeline;
        cxPingRoundTrips tRoundTrips(&tTree, IdRole, &tTimeline);

        tRoundTrips.mxAddSample(1, reply(5));
        tRoundTrips.mxAddSample(1, lost(cxIcmpProtocol::EchoReply));
        tRoundTrips.mxAddSample(2, reply(8));
        // Samples are collected without a selection, but nothing is shown until a row is selected.
        QCOMPARE(tTimeline.mxTraces().size(), 0);

        tTree.selectionModel()->select(tModel->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(tTimeline.mxTraces().size(), 1);
        QCOMPARE(tTimeline.mxTraces().at(0).mHost, QString("a.test"));
        // Both samples came in before the row was selected, so the timeline shows the whole run
        // and not just what follows the selection.
        QCOMPARE(tTimeline.mxTraces().at(0).mSeries->mxCount(), 2);

        // Row c has no samples yet: it joins the overlay with its first one.
        tTree.selectionModel()->select(QItemSelection(tModel->index(0, 0), tModel->index(2, 0)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // All three rows are selected, but only a and b have a series so far.
        QCOMPARE(tTimeline.mxTraces().size(), 2);
        tRoundTrips.mxAddSample(3, reply(1));
        QCOMPARE(tTimeline.mxTraces().size(), 3);
        // A set drops duplicates, so three entries mean that no two traces share a colour.
        QSet<QRgb> tColours;
        for (const sxTimelineTrace& tTrace : tTimeline.mxTraces())
            tColours << tTrace.mColour.rgb();
        QCOMPARE(tColours.size(), 3);

        tRoundTrips.mxAddSample(1, reply(6));
        QCOMPARE(tTimeline.mxTraces().at(0).mSeries->mxCount(), 3); // live
        tRoundTrips.mxClear();
        QCOMPARE(tTimeline.mxTraces().size(), 0);
        // Clearing drops the stored series too, not only the traces on show, even though the rows
        // are still selected.
        QVERIFY(tRoundTrips.mxSeries(1).isNull());
    }

    // What the picture shows where: a reply's point, a loss mark on the time axis, the scale.
    void timelineDrawsPointsAndLosses()
    {
        auto tSeries = QSharedPointer<cxRoundTripSeries>::create();
        tSeries->mxAddReply(10);
        tSeries->mxAddLoss();
        tSeries->mxAddReply(40);
        const QColor tColour(31, 119, 180);
        const QVector<sxTimelineTrace> tTraces{{"a.test", tColour, tSeries}};
        const cxPingTimeline::sxScale tScale = cxPingTimeline::mxScaleFor(tTraces);
        // Three samples still get an axis of 10 rounds, so a short run is not stretched over the
        // whole width.
        QCOMPARE(tScale.mRounds, 10);
        // The longest round trip is 40 ms, and the scale ends above it at 50.
        QCOMPARE(tScale.mTopMs, 50.0);

        // A new QImage has undefined pixels, so the test for white further down also needs mxPaint
        // to fill the background.
        QImage tImage(400, 170, QImage::Format_ARGB32);
        QFont tFont;
        QPainter tPainter(&tImage);
        tPainter.setFont(tFont);
        cxPingTimeline::mxPaint(tPainter, tImage.rect(), tTraces);
        tPainter.end();

        // The same rectangle, font and scale as in the painting, or the positions computed from it
        // would miss what was drawn.
        const QRect tPlot = cxPingTimeline::mxPlotRect(tImage.rect(), tFont, tScale);
        QVERIFY(tImage.rect().contains(tPlot));
        const QFontMetrics tMetrics(tFont);
        QVERIFY2(tPlot.left() > tMetrics.horizontalAdvance("50") + 4, "the ms labels fit left of the plot");
        // One line of text has to fit between the plot and the lower edge of the image.
        QVERIFY(tPlot.bottom() + tMetrics.height() < tImage.height());
        // Indexes 0 and 2 are the replies. The pixel at the middle of each point must have exactly
        // the colour of the trace, with nothing painted over it.
        for (int i : {0, 2}) {
            const QPoint tAt = cxPingTimeline::mxPointAt(tPlot, tScale, i, tSeries->mxMs(i)).toPoint();
            QCOMPARE(tImage.pixelColor(tAt).rgb(), tColour.rgb());
        }
        // The second request was lost: its mark sits just below the axis at round 2.
        const QPointF tLoss = cxPingTimeline::mxPointAt(tPlot, tScale, 1, 0);
        QCOMPARE(tImage.pixelColor(QPoint(qRound(tLoss.x()), tPlot.bottom() + 4)).rgb(), tColour.rgb());
        // Round 2 has no point: above the average and its band the plot is white there.
        const QColor tAbove = tImage.pixelColor(cxPingTimeline::mxPointAt(tPlot, tScale, 1, 45).toPoint());
        // The trace's colour has a red part of only 31, so a value over 200 rules out a line or
        // point there.
        QVERIFY2(tAbove.red() > 200, qPrintable(tAbove.name()));
    }

    void hopsReadFromTheTraceTree()
    {
        QStandardItemModel tModel;
        tModel.appendRow(traceRow({"1.", "192.0.2.1", "0%", "1.5", " ", "4", "4", "1.2", "1.0", "2.0", "0.3"},
                                  sxTraceHop::eCounted, counts(4, 4, 1.5, 1.0, 2.0), 1.2));
        tModel.appendRow(traceRow({"2.", "Pinging..."}, sxTraceHop::ePinging));
        // All three probes were lost: the average is 0 and the range -1, and the hop has to count
        // as unanswered despite having been measured.
        tModel.appendRow(traceRow({"3.", "198.51.100.1", "100%", "0.0", " ", "3", "0", "", "", "", ""},
                                  sxTraceHop::eCounted, counts(3, 0, 0.0, -1.0, -1.0)));
        tModel.appendRow(traceRow({"4.", "203.0.113.9", "50%", "12.0", " ", "4", "2", "--", "10.0", "14.0", "2"},
                                  sxTraceHop::eCounted, counts(4, 2, 12.0, 10.0, 14.0)));
        tModel.appendRow(markerRow("Final destination reached."));
        const QVector<sxHopBar> tHops = cxTraceHopChart::mxHopsOf(&tModel);
        // Five rows give four bars, as the closing marker has no hop behind it.
        QCOMPARE(tHops.size(), 4);
        QCOMPARE(tHops.at(0).mLabel, QString("1."));
        QVERIFY(tHops.at(0).mAnswered);
        QCOMPARE(tHops.at(0).mMinMs, 1.0);
        QCOMPARE(tHops.at(0).mMaxMs, 2.0);
        QCOMPARE(tHops.at(0).mLastMs, 1.2);
        QVERIFY(!tHops.at(1).mAnswered); // not yet answered: a gap
        QVERIFY(!tHops.at(2).mAnswered);
        // Three sent and none received; the percentage comes with the bar even when there is no
        // range to draw.
        QCOMPARE(tHops.at(2).mLossPercent, 100.0);
        QVERIFY(tHops.at(3).mAnswered);
        QCOMPARE(tHops.at(3).mLastMs, -1.0); // the last round got no reply
        // The bar remembers its row in the model, which is what the highlight in mxPaint refers
        // to.
        QCOMPARE(tHops.at(3).mRow, 3);
        // The longest maximum is 14 ms, so the axis ends at 20.
        QCOMPARE(cxTraceHopChart::mxTopMs(tHops), 20.0);

        QImage tImage(300, 200, QImage::Format_ARGB32);
        QFont tFont;
        QPainter tPainter(&tImage);
        tPainter.setFont(tFont);
        cxTraceHopChart::mxPaint(tPainter, tImage.rect(), tHops, 3);
        tPainter.end();
        // Hop 4: half its loss bar is red, and its row is highlighted.
        const QRect tBar = cxTraceHopChart::mxBarRect(tImage.rect(), tFont, 3);
        const int tMid = tBar.center().y();
        const QColor tRed(213, 37, 48);
        // The loss bar starts 10 pixels right of the range bar. An offset of 5 falls into the lost
        // half of hop 4, and the 30 of the next check lies beyond it.
        QCOMPARE(tImage.pixelColor(tBar.right() + 10 + 5, tMid).rgb(), tRed.rgb());
        QVERIFY(tImage.pixelColor(tBar.right() + 10 + 30, tMid).rgb() != tRed.rgb());
        // The highlight runs across the whole row, so it already shows at the left edge of the
        // image.
        QCOMPARE(tImage.pixelColor(1, tMid).rgb(), QColor(255, 236, 160).rgb());
        // Its range from 10 to 14 ms is drawn, the space before it is not.
        const double tTop = cxTraceHopChart::mxTopMs(tHops);
        // 11 ms lies within the range of 10 to 14 and away from the average of 12, so it is the
        // range itself that is found there. 5 ms lies before the range, where only the highlight
        // may show.
        const int tInRange = qRound(cxTraceHopChart::mxXOf(tBar, tTop, 11));
        const int tBefore = qRound(cxTraceHopChart::mxXOf(tBar, tTop, 5));
        QVERIFY(tImage.pixelColor(tInRange, tMid - 3).rgb() != QColor(255, 236, 160).rgb());
        QCOMPARE(tImage.pixelColor(tBefore, tMid - 3).rgb(), QColor(255, 236, 160).rgb());
    }

    // Each bar is labelled with its hop's AS, in a column the bars make room for; a hop without
    // one leaves its place blank, and a chart without any is drawn as before.
    void barsNameTheirAs()
    {
        QStandardItemModel tModel;
        const QStringList tAs{"AS64500", "", "AS64501, AS64502"};
        for (int i = 0; i < tAs.size(); ++i) {
            tModel.appendRow(traceRow({QString::number(i + 1) + ".", "192.0.2.1", "0%", "1.5", " ", "4", "4", "1.2",
                                       "1.0", "2.0", "0.3"},
                                      sxTraceHop::eCounted, counts(4, 4, 1.5, 1.0, 2.0), 1.2));
            tModel.item(i, 0)->setData(i, IdRole);
            // The second hop gets no AsRole at all, so a missing value has to read as an empty
            // label.
            if (!tAs.at(i).isEmpty())
                tModel.item(i, 0)->setData(tAs.at(i), cxTraceHopChart::AsRole);
        }
        const QVector<sxHopBar> tHops = cxTraceHopChart::mxHopsOf(&tModel);
        QStringList tRead;
        for (const sxHopBar& tHop : tHops)
            tRead << tHop.mAs;
        QCOMPARE(tRead, tAs);

        QImage tImage(600, 200, QImage::Format_ARGB32);
        QFont tFont;
        const int tAsWidth = cxTraceHopChart::mxAsWidth(tImage.rect(), tFont, tHops);
        // The column is as wide as the widest label plus a gap of 6 pixels, and the bars start
        // further right by just that width.
        QCOMPARE(tAsWidth, QFontMetrics(tFont).horizontalAdvance("AS64501, AS64502") + 6);
        QCOMPARE(cxTraceHopChart::mxBarRect(tImage.rect(), tFont, 0, tAsWidth).left(),
                 cxTraceHopChart::mxBarRect(tImage.rect(), tFont, 0).left() + tAsWidth);
        QVector<sxHopBar> tWithout = tHops;
        for (sxHopBar& tHop : tWithout)
            tHop.mAs.clear();
        QCOMPARE(cxTraceHopChart::mxAsWidth(tImage.rect(), tFont, tWithout), 0);
        // A third of 90 pixels is 30, which keeps a long label from taking the room of the bars in
        // a narrow chart.
        QCOMPARE(cxTraceHopChart::mxAsWidth(QRect(0, 0, 90, 200), tFont, tHops), 30); // a third at most

        QPainter tPainter(&tImage);
        tPainter.setFont(tFont);
        // With -1 no row is highlighted, so the labels stand on the plain background and dark
        // pixels can only come from what is drawn there.
        cxTraceHopChart::mxPaint(tPainter, tImage.rect(), tHops, -1);
        tPainter.end();
        for (int i = 0; i < tHops.size(); ++i) {
            const QRect tBar = cxTraceHopChart::mxBarRect(tImage.rect(), tFont, i, tAsWidth);
            // The place of the label, left of the bar and without the gap of 6 pixels between
            // them.
            const QRect tRoom(tBar.left() - tAsWidth, tBar.top(), tAsWidth - 6, tBar.height());
            int tInk = 0;
            for (int tX = tRoom.left(); tX <= tRoom.right(); ++tX)
                for (int tY = tRoom.top(); tY <= tRoom.bottom(); ++tY)
                    tInk += qGray(tImage.pixel(tX, tY)) < 160;
            // Checked both ways: a hop with an AS must show ink and a hop without one must show
            // none, so a label drawn beside the wrong bar fails as well.
            QVERIFY2((tInk > 0) == !tAs.at(i).isEmpty(), qPrintable(QString("hop %1: %2 dark pixels").arg(i + 1).arg(tInk)));
        }
        // The label has to be in the SVG as text that can be searched, not as drawn outlines.
        QVERIFY(cxTraceHopChart::mxSvg(&tModel).contains("AS64501, AS64502"));
    }

    // Reports carry the charts as SVG elements, well-formed even with markup in a host name.
    void chartsAsInlineSvg()
    {
        auto tSeries = QSharedPointer<cxRoundTripSeries>::create();
        tSeries->mxAddReply(3);
        // The host name would open an element and start an entity if it were written into the SVG
        // unescaped.
        const QVector<sxTimelineTrace> tTraces{{"<b>&x", QColor(Qt::blue), tSeries}};
        const QString tSvg = cxChartSvg::mxInline(QSize(300, 120), [&](QPainter& pxPainter, const QRect& pxRect) {
            cxPingTimeline::mxPaint(pxPainter, pxRect, tTraces);
        });
        QVERIFY2(tSvg.startsWith("<svg") && tSvg.endsWith("</svg>"), qPrintable(tSvg.left(200)));
        QString tError;
        QVERIFY2(wellFormed(tSvg, &tError), qPrintable(tError));
        // A reader of the SVG sees the name as text, so the tag may only appear in its escaped
        // form.
        QVERIFY(!tSvg.contains("<b>"));

        QStandardItemModel tModel;
        // Without hops the result is an empty string rather than an empty chart, so a report can
        // leave it out.
        QCOMPARE(cxTraceHopChart::mxSvg(&tModel), QString());
        tModel.appendRow(traceRow({"1.", "192.0.2.1", "0%", "1.5", " ", "4", "4", "1.2", "1.0", "2.0", "0.3"},
                                  sxTraceHop::eCounted, counts(4, 4, 1.5, 1.0, 2.0), 1.2));
        QVERIFY(wellFormed(cxTraceHopChart::mxSvg(&tModel), &tError));
    }
};

// The tree views and fonts need a full application object, unlike tests of plain data. The moc
// file follows because the class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(tst_pingGraphs)
#include "tst_pingGraphs.moc"
