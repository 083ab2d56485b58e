#include "gui/cxPortScanPane.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <cmath>

namespace {
const int kPadding = 6;                // cellpadding
const int kBorder = 1;                 // each cell's border, and the table's own
const int kMinimumWidth[] = {40, 60, 0}; // the header cells' width attributes
const QColor kHeaderBackground(0xdc, 0xdc, 0xdc); // gainsboro
// Borders as the toolkit draws border='1': the table raised, each cell sunk into it.
const QColor kLight(0xc0, 0xc0, 0xc0);
const QColor kDark(0x80, 0x80, 0x80);

void drawBevel(QPainter* pxPainter, const QRectF& pxRect, const QColor& pxTopLeft,
               const QColor& pxBottomRight)
{
    const QRectF tEdge = pxRect.adjusted(0.5, 0.5, -0.5, -0.5);
    pxPainter->setPen(pxTopLeft);
    pxPainter->drawLine(tEdge.topLeft(), tEdge.topRight());
    pxPainter->drawLine(tEdge.topLeft(), tEdge.bottomLeft());
    pxPainter->setPen(pxBottomRight);
    pxPainter->drawLine(tEdge.bottomLeft(), tEdge.bottomRight());
    pxPainter->drawLine(tEdge.topRight(), tEdge.bottomRight());
}

QFont boldOf(QFont pxFont)
{
    pxFont.setBold(true);
    return pxFont;
}
} // namespace

cxPortScanPane::cxPortScanPane(QWidget* pxParent) : QTextEdit(pxParent) {}

QStringList cxPortScanPane::mxHeader()
{
    return {QStringLiteral("Port"), QStringLiteral("Status"), QStringLiteral("Well-Known Use")};
}

void cxPortScanPane::mxShowPage(const QString& pxHeadHtml, const cxPortTablePtr& pxTable,
                                const QString& pxTailHtml)
{
    if (pxTable != mTable) {
        mTable = pxTable;
        mMeasuredRows = 0;
    }
    if (!mTable) { // no port has been tested yet
        mTablePosition = -1;
        setHtml(pxHeadHtml + pxTailHtml);
        return;
    }
    setHtml(pxHeadHtml);
    document()->documentLayout()->registerHandler(eTableObject, this);
    QTextCursor tCursor(document());
    tCursor.movePosition(QTextCursor::End);
    mTablePosition = tCursor.position();
    QTextCharFormat tTable;
    tTable.setObjectType(eTableObject);
    tCursor.insertText(QString(QChar::ObjectReplacementCharacter), tTable);
    tCursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    tCursor.insertHtml(pxTailHtml);
}

void cxPortScanPane::mxMeasure()
{
    // Fonts that compare equal may still measure differently (another resolution): the widths
    // are measured again whenever the font's metrics change.
    const QFont tFont = document()->defaultFont();
    const QFontMetricsF tMetrics(tFont);
    const QSizeF tKey(tMetrics.height(), tMetrics.averageCharWidth());
    if (tKey != mMeasuredKey)
        mMeasuredRows = 0;
    mMeasuredFont = tFont;
    mMeasuredKey = tKey;
    const int tCount = mTable ? mTable->mxCount() : 0;
    if (mMeasuredRows > tCount)
        mMeasuredRows = 0;
    // Widths as the text layout takes them: fractional advances rounded up.
    const auto tTake = [this](int pxColumn, const QFontMetricsF& pxMetrics, const QString& pxText) {
        const int tWidth = int(std::ceil(pxMetrics.horizontalAdvance(pxText)));
        mColumnWidth[pxColumn] = qMax(mColumnWidth[pxColumn], tWidth + 2 * kPadding);
    };
    if (mMeasuredRows == 0) {
        const QFontMetricsF tBold(boldOf(tFont));
        const QStringList tHeader = mxHeader();
        for (int tColumn = 0; tColumn < eColumns; ++tColumn) {
            mColumnWidth[tColumn] = kMinimumWidth[tColumn];
            tTake(tColumn, tBold, tHeader.at(tColumn));
        }
    }
    for (; mMeasuredRows < tCount; ++mMeasuredRows) {
        const cxPortTable::sxRow& tRow = mTable->mxRow(mMeasuredRows);
        tTake(0, tMetrics, QChar(QChar::Nbsp) + tRow.mPort);
        tTake(1, tMetrics, tRow.mStatus);
        tTake(2, tMetrics, tRow.mUse);
    }
}

int cxPortScanPane::mxRowHeight() const
{
    return QFontMetrics(mMeasuredFont).height() + 2 * (kPadding + kBorder);
}

QSizeF cxPortScanPane::intrinsicSize(QTextDocument*, int, const QTextFormat&)
{
    mxMeasure();
    int tWidth = 2 * kBorder;
    for (int tColumn = 0; tColumn < eColumns; ++tColumn)
        tWidth += mColumnWidth[tColumn] + 2 * kBorder;
    const int tRows = 1 + (mTable ? mTable->mxCount() : 0);
    return QSizeF(tWidth, tRows * mxRowHeight() + 2 * kBorder);
}

void cxPortScanPane::drawObject(QPainter* pxPainter, const QRectF& pxRect, QTextDocument*, int,
                                const QTextFormat&)
{
    mxMeasure();
    // Only the rows in view are drawn: the table may be far taller than the pane.
    QRectF tView = pxPainter->transform().inverted().mapRect(
        QRectF(0, 0, pxPainter->device()->width(), pxPainter->device()->height()));
    if (pxPainter->hasClipping())
        tView &= pxPainter->clipBoundingRect();
    tView &= pxRect;
    if (tView.isEmpty())
        return;

    pxPainter->save();
    drawBevel(pxPainter, pxRect, kLight, kDark);
    const int tRowHeight = mxRowHeight();
    const double tTop = pxRect.top() + kBorder;
    const int tCount = mTable ? mTable->mxCount() : 0;
    const int tFirst = qMax(0, int(std::floor((tView.top() - tTop) / tRowHeight)));
    const int tLast = qMin(tCount, int(std::floor((tView.bottom() - tTop) / tRowHeight)));
    const QFont tBold = boldOf(mMeasuredFont);
    const QStringList tHeader = mxHeader();
    const QColor tText = palette().color(QPalette::Text);
    for (int tLine = tFirst; tLine <= tLast; ++tLine) {
        // Line 0 is the header, line i the table's row i - 1.
        const cxPortTable::sxRow* tRow = tLine > 0 ? &mTable->mxRow(tLine - 1) : nullptr;
        double tLeft = pxRect.left() + kBorder;
        for (int tColumn = 0; tColumn < eColumns; ++tColumn) {
            const QRectF tCell(tLeft, tTop + tLine * tRowHeight,
                               mColumnWidth[tColumn] + 2 * kBorder, tRowHeight);
            tLeft += tCell.width();
            if (!tRow)
                pxPainter->fillRect(tCell.adjusted(kBorder, kBorder, -kBorder, -kBorder),
                                    kHeaderBackground);
            drawBevel(pxPainter, tCell, kDark, kLight);
            const QRectF tContent =
                tCell.adjusted(kBorder + kPadding, kBorder + kPadding, -kBorder - kPadding,
                               -kBorder - kPadding);
            if (!tRow) {
                pxPainter->setFont(tBold);
                pxPainter->setPen(tText);
                pxPainter->drawText(tContent, Qt::AlignHCenter | Qt::AlignTop,
                                    tHeader.at(tColumn));
                continue;
            }
            pxPainter->setFont(mMeasuredFont);
            pxPainter->setPen(tColumn != 1 ? tText : tRow->mState == sxPortResult::eOpen ? QColor(Qt::darkGreen)
                                                                  : QColor(Qt::red));
            const QString& tCellText = tColumn == 0 ? QChar(QChar::Nbsp) + tRow->mPort
                                       : tColumn == 1 ? tRow->mStatus
                                                      : tRow->mUse;
            pxPainter->drawText(tContent, Qt::AlignLeft | Qt::AlignTop, tCellText);
        }
    }
    pxPainter->restore();
}

bool cxPortScanPane::mxTableShown() const
{
    if (!mTable || mTablePosition < 0 || mTablePosition >= document()->characterCount())
        return false;
    QTextCursor tCursor(document());
    tCursor.setPosition(mTablePosition + 1);
    return document()->characterAt(mTablePosition) == QChar::ObjectReplacementCharacter &&
           tCursor.charFormat().objectType() == eTableObject;
}

QMimeData* cxPortScanPane::createMimeDataFromSelection() const
{
    const QTextCursor tSelection = textCursor();
    if (!mxTableShown() || mTablePosition < tSelection.selectionStart() ||
        mTablePosition >= tSelection.selectionEnd())
        return QTextEdit::createMimeDataFromSelection();
    const auto tText = [this](int pxFrom, int pxTo) {
        QTextCursor tCursor(document());
        tCursor.setPosition(pxFrom);
        tCursor.setPosition(pxTo, QTextCursor::KeepAnchor);
        return tCursor.selection().toPlainText();
    };
    auto* tData = new QMimeData;
    tData->setText(tText(tSelection.selectionStart(), mTablePosition) +
                   mTable->mxPlainText(mxHeader()) + tText(mTablePosition + 1, tSelection.selectionEnd()));
    return tData;
}
