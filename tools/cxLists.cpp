#include "tools/cxLists.h"

#include <QFile>

cxLists::cxLists(QObject* pxParent) : QObject(pxParent)
{
    // The resource lives in a static library: pull it in explicitly.
    Q_INIT_RESOURCE(lists);
    QFile file(":/r/list/codesctry.txt");
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        mCountryCodes = mxParseCountryCodes(QString::fromUtf8(file.readAll()));
}

QStringList cxLists::mxCountry(const QString& pxCode) const
{
    QStringList country = mCountryCodes.value(pxCode);
    while (country.size() < 2)
        country.append(QString());
    return country;
}

QHash<QString, QStringList> cxLists::mxParseCountryCodes(const QString& pxText)
{
    QHash<QString, QStringList> codes;
    const QStringList lines = pxText.split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const int separator = line.indexOf(';');
        if (separator < 0)
            continue;
        codes.insert(line.left(separator), line.mid(separator + 1).split(';'));
    }
    return codes;
}
