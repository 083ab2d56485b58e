#pragma once
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QDateTime;

// A tool tree read back for a report: the header row and one row of display texts per host.
struct sxReportTable {
    QStringList mHeader;           // header labels, with "Details" last when details are included
    QList<QStringList> mRows;      // display text of every column, in model order
    QStringList mDetails;          // detail (HTML) of each row; empty when not included
    QList<QList<int>> mColourKeys; // colour key of every cell; empty when cells get no swatch
    int mLeftOutColumn = -1;       // column left out of the HTML and emptied in the CSV
};

// Turns a tool tree into the text of an HTML page or a CSV file. Pure functions, so that the
// page format and the quoting rules can be checked without a window.
class cxReport
{
public:
    // Colour keys the Blacklist tool stores per cell.
    enum eColourKey { eColour_Red = 20, eColour_Blue = 3, eColour_Green = 21 };

    // The model's rows, those pxShown lets through where it is given (the rows the tree shows).
    static sxReportTable mxTableFromModel(const QAbstractItemModel* pxModel, bool pxWithDetails,
                                          int pxLeftOutColumn, bool pxWithColours,
                                          const std::function<bool(int pxRow)>& pxShown = {});

    // "<tr>...</tr>" rows, header first; cell texts are escaped, details stay HTML.
    static QString mxHtmlRows(const sxReportTable& pxTable);
    static QString mxHtmlPage(const QString& pxTitle, const QString& pxRows,
                              const QString& pxDateAndHead, const QString& pxProductName,
                              const QString& pxProductUrl);
    static QString mxCsv(const sxReportTable& pxTable, QChar pxSeparator);
    // Encloses the field in quotes, its own quotes doubled, when it holds a comma, the
    // separator, a quote, CR or LF; puts "'" before a field that starts with =, +, -, @, tab
    // or CR, which a spreadsheet would take for a formula.
    static QString mxCsvField(const QString& pxField, QChar pxSeparator);

    static QString mxDateLine(const QDateTime& pxNow);
    // The title with date and time, every blank turned into "_".
    static QString mxProposedFileName(const QString& pxTitle, const QDateTime& pxNow);

    static QString mxSwatch(int pxColourKey);

private:
    static QString mxHtmlDetail(QString pxDetail);
    static QString mxCsvDetail(QString pxDetail);
};
