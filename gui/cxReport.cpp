#include "gui/cxReport.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QTextDocumentFragment>

namespace {
const char* const kInfoImage = "<img src=:r/img/info_12.png>&nbsp; ";
// The whois pages write the resource path with its slash; both spellings show the same icon.
const char* const kInfoImageWithSlash = "<img src=:/r/img/info_12.png>&nbsp; ";
const char* const kRedImage = "<img src=:r/img/x_12.png>";
const char* const kBlueImage = "<img src=:r/img/q_12.png>";
const char* const kGreenImage = "<img src=:r/img/ok_12.png>";
const int kColourKeyRole = Qt::UserRole + 4;

QString mxSwatchOf(int pxRed, int pxGreen, int pxBlue)
{
    return QStringLiteral("<SPAN style='background-color:rgb(%1,%2,%3);'>&nbsp; &nbsp;</SPAN>&nbsp;")
        .arg(pxRed)
        .arg(pxGreen)
        .arg(pxBlue);
}
} // namespace

sxReportTable cxReport::mxTableFromModel(const QAbstractItemModel* pxModel, bool pxWithDetails,
                                         int pxLeftOutColumn, bool pxWithColours,
                                         const std::function<bool(int pxRow)>& pxShown)
{
    sxReportTable tTable;
    tTable.mLeftOutColumn = pxLeftOutColumn;
    const int tColumns = pxModel->columnCount();
    for (int c = 0; c < tColumns; ++c)
        tTable.mHeader.append(pxModel->headerData(c, Qt::Horizontal).toString());
    if (pxWithDetails)
        tTable.mHeader.append(QStringLiteral("Details"));
    for (int r = 0; r < pxModel->rowCount(); ++r) {
        if (pxShown && !pxShown(r))
            continue;
        QStringList tRow;
        QList<int> tKeys;
        for (int c = 0; c < tColumns; ++c) {
            const QModelIndex tCell = pxModel->index(r, c);
            tRow.append(tCell.data().toString());
            tKeys.append(tCell.data(kColourKeyRole).toInt());
        }
        tTable.mRows.append(tRow);
        if (pxWithColours)
            tTable.mColourKeys.append(tKeys);
        if (pxWithDetails)
            tTable.mDetails.append(pxModel->index(r, 0).data(Qt::UserRole).toString());
    }
    return tTable;
}

QString cxReport::mxSwatch(int pxColourKey)
{
    switch (pxColourKey) {
    case eColour_Red:
        return mxSwatchOf(213, 37, 48);
    case eColour_Blue:
        return mxSwatchOf(98, 148, 200);
    case eColour_Green:
        return mxSwatchOf(160, 201, 44);
    default:
        return QString();
    }
}

QString cxReport::mxHtmlDetail(QString pxDetail)
{
    pxDetail.remove(QLatin1String(kInfoImage));
    pxDetail.remove(QLatin1String(kInfoImageWithSlash));
    pxDetail.replace(QLatin1String(kRedImage), mxSwatch(eColour_Red));
    pxDetail.replace(QLatin1String(kBlueImage), mxSwatch(eColour_Blue));
    pxDetail.replace(QLatin1String(kGreenImage), mxSwatch(eColour_Green));
    return pxDetail;
}

QString cxReport::mxHtmlRows(const sxReportTable& pxTable)
{
    QString tRows;
    for (int r = 0; r <= pxTable.mRows.size(); ++r) {
        const bool tHeader = r == 0;
        const QString tTag = tHeader ? QStringLiteral("th") : QStringLiteral("td");
        const QStringList& tCells = tHeader ? pxTable.mHeader : pxTable.mRows.at(r - 1);
        QString tRow = QStringLiteral("<tr>");
        for (int c = 0; c < tCells.size(); ++c) {
            if (c == pxTable.mLeftOutColumn)
                continue;
            const QString tPrefix = !tHeader && r - 1 < pxTable.mColourKeys.size()
                                        ? mxSwatch(pxTable.mColourKeys.at(r - 1).value(c))
                                        : QString();
            tRow += QStringLiteral("<%1>%2%3</%1>").arg(tTag, tPrefix, tCells.at(c).toHtmlEscaped());
        }
        if (!tHeader && r - 1 < pxTable.mDetails.size())
            tRow += QStringLiteral("<%1>%2</%1>").arg(tTag, mxHtmlDetail(pxTable.mDetails.at(r - 1)));
        tRows += tRow + QStringLiteral("</tr>");
    }
    return tRows;
}

QString cxReport::mxHtmlPage(const QString& pxTitle, const QString& pxRows,
                             const QString& pxDateAndHead, const QString& pxProductName,
                             const QString& pxProductUrl)
{
    static const QString kPage = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
        "<html><head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'><title>%1</title>"
        "<style type='text/css'>a {text-decoration:none;} table {border:0;border-collapse:collapse;}   "
        "body {font-family: sans-serif; font-size: 13px; color:#45454B; margin:0;padding:10px;} "
        "table.my { border-collapse: collapse; border:1px solid #777; margin-top:15px; "
        "margin-bottom:15px; box-shadow: 0px 0px 5px #888; font-size:90%; page-break-inside:avoid;} "
        ".my tr:nth-child(odd)    {  background-color:#fefefe; } .my tr:nth-child(even)    {  "
        "background-color:#fff;}  .my td { padding:3px 7px; vertical-align:top; border:1px solid "
        "#73737D;} .my th { padding:5px; border:1px solid #73737D; background-color:#eee;} .my tfoot "
        "{ text-align:right;} </style>"
        " </head><body><div style='display:block; width:100%; padding:0; margin:0 0 15px 0; "
        "font-weight:bold; color:#FFFFFF; background-color:#2e5481; border:1px solid whitesmoke; "
        "border-radius: 4px; '><table border='0' style='width:100%;padding:10px;' cellpadding='10'>"
        "<tr><td align='left' >%1</td><td align='right'><a href='%5' style='color:#FFFFFF;'>Orvanto "
        "%4</a></td></tr></table></div><div style='padding:5px;'>%3<table class=my>%2</table></div>"
        "<p><p><span style='color:gray;font-size:12px;'><a href='%5'>Generated by %4</a></span>"
        "</body></html>");
    return kPage.arg(pxTitle, pxRows, pxDateAndHead, pxProductName, pxProductUrl);
}

QString cxReport::mxCsvField(const QString& pxField, QChar pxSeparator)
{
    QString tField = pxField;
    // A spreadsheet would run a cell that starts so as a formula.
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!tField.isEmpty() && kFormulaStarts.contains(tField.front()))
        tField.prepend(QLatin1Char('\''));
    const bool tQuoted = tField.contains(QLatin1Char(',')) || tField.contains(pxSeparator) ||
                         tField.contains(QLatin1Char('"')) || tField.contains(QLatin1Char('\r')) ||
                         tField.contains(QLatin1Char('\n'));
    if (!tQuoted)
        return tField;
    tField.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + tField + QLatin1Char('"');
}

QString cxReport::mxCsvDetail(QString pxDetail)
{
    pxDetail.remove(QLatin1String(kInfoImage));
    pxDetail.remove(QLatin1String(kInfoImageWithSlash));
    for (const char* tImage : {kRedImage, kBlueImage, kGreenImage})
        pxDetail.remove(QLatin1String(tImage) + QLatin1Char(' '));
    // A sheet shows the page's text, not its markup: paragraphs and table rows become lines.
    QString tText = QTextDocumentFragment::fromHtml(pxDetail).toPlainText();
    tText.replace(QChar::Nbsp, QLatin1Char(' '));
    QStringList tLines;
    for (const QString& tLine : tText.split(QLatin1Char('\n'))) {
        if (!tLine.trimmed().isEmpty())
            tLines << tLine.trimmed();
    }
    return tLines.join(QLatin1Char('\n'));
}

QString cxReport::mxCsv(const sxReportTable& pxTable, QChar pxSeparator)
{
    QString tCsv;
    for (int r = 0; r <= pxTable.mRows.size(); ++r) {
        QStringList tFields = r == 0 ? pxTable.mHeader : pxTable.mRows.at(r - 1);
        if (pxTable.mLeftOutColumn >= 0 && pxTable.mLeftOutColumn < tFields.size())
            tFields[pxTable.mLeftOutColumn].clear();
        if (r > 0 && r - 1 < pxTable.mDetails.size())
            tFields.append(mxCsvDetail(pxTable.mDetails.at(r - 1)));
        for (QString& tField : tFields)
            tField = mxCsvField(tField, pxSeparator);
        tCsv += tFields.join(pxSeparator) + QLatin1Char('\n');
    }
    return tCsv;
}

QString cxReport::mxDateLine(const QDateTime& pxNow)
{
    return QStringLiteral("<b>Date: </b>") + pxNow.toString(QStringLiteral("yyyy-MM-dd hh:mm")) +
           QStringLiteral("<br>");
}

QString cxReport::mxProposedFileName(const QString& pxTitle, const QDateTime& pxNow)
{
    QString tName = pxTitle + QLatin1Char(' ') + pxNow.toString(QStringLiteral("yyyy-MM-dd  hh-mm")) +
                    QStringLiteral(".html");
    return tName.replace(QLatin1Char(' '), QLatin1Char('_'));
}
