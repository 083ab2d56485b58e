#include "gui/cxWindowMemory.h"

#include "gui/cxFormHistoryFile.h"

#include <QDoubleSpinBox>
#include <QMainWindow>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>

namespace {
const QString kGeometryKey = QStringLiteral("Window_Geometry");
const QString kSplitterPrefix = QStringLiteral("Splitter_");
}

const QString cxWindowMemory::cGroup = QStringLiteral("Window");

QList<QPair<QString, QString>> cxWindowMemory::mxValues(const QMainWindow* pxWindow)
{
    QList<QPair<QString, QString>> tValues;
    for (const QSpinBox* tBox : pxWindow->findChildren<QSpinBox*>())
        tValues.append({tBox->objectName(), QString::number(tBox->value())});
    for (const QDoubleSpinBox* tBox : pxWindow->findChildren<QDoubleSpinBox*>())
        tValues.append({tBox->objectName(), QString::number(tBox->value(), 'f', tBox->decimals())});
    for (const QSplitter* tSplitter : pxWindow->findChildren<QSplitter*>())
        tValues.append({kSplitterPrefix + tSplitter->objectName(),
                         QString::fromLatin1(tSplitter->saveState().toBase64())});
    tValues.append({kGeometryKey, QString::fromLatin1(pxWindow->saveGeometry().toBase64())});
    return tValues;
}

void cxWindowMemory::mxRestore(const QString& pxPath, QMainWindow* pxWindow)
{
    QSettings tFile(cxFormHistoryFile::mxReadablePath(pxPath), QSettings::IniFormat);
    mxRestoreWidgets(tFile, pxWindow);
    const QString tGeometry = cxFormHistoryFile::mxText(tFile.value(cGroup + QLatin1Char('/') + kGeometryKey));
    if (!tGeometry.isEmpty())
        pxWindow->restoreGeometry(QByteArray::fromBase64(tGeometry.toLatin1()));
}

void cxWindowMemory::mxRestoreWidgets(QSettings& pxFile, QWidget* pxPart)
{
    pxFile.beginGroup(cGroup);
    const auto tStored = [&pxFile](const QString& pxKey) {
        return cxFormHistoryFile::mxText(pxFile.value(pxKey));
    };
    bool tOk = false;
    for (QSpinBox* tBox : pxPart->findChildren<QSpinBox*>()) {
        const int tValue = tStored(tBox->objectName()).toInt(&tOk);
        if (tOk)
            tBox->setValue(tValue); // the box keeps a value out of its range within it
    }
    for (QDoubleSpinBox* tBox : pxPart->findChildren<QDoubleSpinBox*>()) {
        const double tValue = tStored(tBox->objectName()).toDouble(&tOk);
        if (tOk)
            tBox->setValue(tValue);
    }
    for (QSplitter* tSplitter : pxPart->findChildren<QSplitter*>()) {
        const QString tState = tStored(kSplitterPrefix + tSplitter->objectName());
        if (!tState.isEmpty())
            tSplitter->restoreState(QByteArray::fromBase64(tState.toLatin1()));
    }
    pxFile.endGroup();
}
