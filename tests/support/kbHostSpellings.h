#pragma once

// The host spellings that every tool's table runs through: shorthand and odd address forms,
// names the resolver refuses, an IDN and the empty part after a trailing comma. Each row says
// what the program takes the text for. Every address a row names is on loopback, so that a run
// may send to it; forms that spell outside addresses ("1.2.3", "010.0.0.1") have their place
// in the parser's own table only.
//
//   kbHostSpellings::mxAddRows();               // _data: columns "text", "address", "dropped"
//   ui->uxTools_Ping_QLineEdit->setText(kbHostSpellings::mxHostField());
#include <QList>
#include <QString>

struct sxHostSpelling
{
    const char* mTag;    // the row's name: what the spelling is
    QString mText;       // as typed into a host field
    QString mAddress;    // the address the program takes it for; empty: a name, for the resolver
    bool mDropped;       // no host at all: the host list leaves it out
};

class kbHostSpellings
{
public:
    // pxZone: the zone the IDN row's name lies in; "example" has no name server.
    static QList<sxHostSpelling> mxRows(const QString& pxZone = QStringLiteral("example"));
    static void mxAddRows(const QString& pxZone = QStringLiteral("example"));
    // Every row's text in one host field, separated by commas (the last row, empty, after the
    // trailing comma).
    static QString mxHostField(const QString& pxZone = QStringLiteral("example"));
};
