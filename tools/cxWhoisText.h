#pragma once
#include <QString>

// Pure text rules over whois answers: referral and field values, the domain summary and the
// conversion of an answer into page HTML. No state, no I/O.
class cxWhoisText
{
public:
    // Value of the first "label" (case-insensitive): the text between the colon that follows it
    // and the next colon, split at white space, second field. Null when the label is absent.
    static QString mxFieldValue(const QString& pxText, const QString& pxLabel);

    // Server named by "whois:" or, failing that, by "Whois Server:"; empty when there is none.
    static QString mxReferral(const QString& pxText);

    // True when the answer says the domain is not registered.
    static bool mxIsAvailable(const QString& pxText);

    // Rest of the line after the first "Expiration Date:" (else "Expires on:"), cut at its fifth
    // colon; empty when neither label occurs.
    static QString mxExpirationDate(const QString& pxText);

    // True when the answer says that the server no longer serves whois (and holds no record).
    static bool mxSaysDiscontinued(const QString& pxText);

    // Escapes a plain-text answer, turns its line breaks into <BR> and links its addresses.
    static QString mxAnswerToHtml(const QString& pxText);

    // Turns every http, https or ftp address of an HTML text into a link.
    static QString mxLinkify(const QString& pxHtml);
};
