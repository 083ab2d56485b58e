#pragma once
#include "tools/sxWhoisResult.h"

#include <QCoreApplication>
#include <QString>

// The detail page of a whois row, made from the query's record: title, our notice, the answers
// as escaped text with their links, and why they ended early.
class cxWhoisPage
{
    Q_DECLARE_TR_FUNCTIONS(cxWhoisPage)
public:
    static QString mxPage(const sxWhoisResult& pxResult);

    // Escapes a plain-text answer, turns its line breaks into <BR> and links its addresses.
    static QString mxAnswerToHtml(const QString& pxText);

    // Turns every http, https or ftp address of an HTML text into a link.
    static QString mxLinkify(const QString& pxHtml);

private:
    static QString mxNotice(sxWhoisResult::eNotice pxNotice);
    // Why the answers end early; a network failure names the server and its cause.
    static QString mxFailure(const sxWhoisResult& pxResult);
};
