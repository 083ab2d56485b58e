#pragma once
#include "gui/cxPortTable.h"

#include <QFont>
#include <QTextEdit>
#include <QTextObjectInterface>

// The details pane of the Port Scan tab. Its page is rich text, but the port table in it is
// drawn by the pane itself, only the rows in view: the toolkit lays a rich-text table out whole
// again on every change, which at thousands of ports costs seconds per result. The table looks
// as the toolkit draws the report's table (cellpadding 6, cellspacing 0, border 1).
class cxPortScanPane : public QTextEdit, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit cxPortScanPane(QWidget* pxParent = nullptr);

    // Shows pxHeadHtml, pxTable below it and pxTailHtml below that; without a table, the head and
    // the tail alone. Showing the same table again after rows were added to it measures only the
    // new rows.
    void mxShowPage(const QString& pxHeadHtml, const cxPortTablePtr& pxTable,
                    const QString& pxTailHtml);
    // The column titles as the table shows them.
    static QStringList mxHeader();

    QSizeF intrinsicSize(QTextDocument* pxDocument, int pxPosInDocument,
                         const QTextFormat& pxFormat) override;
    void drawObject(QPainter* pxPainter, const QRectF& pxRect, QTextDocument* pxDocument,
                    int pxPosInDocument, const QTextFormat& pxFormat) override;

protected:
    // A copy that takes in the table carries its rows as text, a line per row.
    QMimeData* createMimeDataFromSelection() const override;

private:
    enum { eTableObject = QTextFormat::UserObject + 1, eColumns = 3 };

    void mxMeasure();
    bool mxTableShown() const;
    int mxRowHeight() const;

    cxPortTablePtr mTable;
    int mTablePosition = -1; // of the table's character in the document
    int mMeasuredRows = 0;   // rows whose texts the column widths take in
    QFont mMeasuredFont;
    QSizeF mMeasuredKey; // the measured font's line height and average character width
    int mColumnWidth[eColumns] = {}; // text and padding, without the cell borders
};
