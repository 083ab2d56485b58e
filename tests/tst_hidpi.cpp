// On a screen at twice the scale the program draws with twice the pixels: the start-up's
// attributes let Qt scale, and every compiled-in icon has its @2x file, which the icons then
// take in instead of enlarging a 1x picture.
#include "app/cxStartUp.h"
#include "gui/cxIconSet.h"

#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

class tst_hidpi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyIconHasItsDoubleSizeFile()
    {
        cxIconSet::mxIcons(); // registers the resources
        const QRegularExpression tOneX(QStringLiteral("^(\\w+)_(\\d+)\\.png$"));
        int tIcons = 0;
        for (QDirIterator tFiles(QStringLiteral(":/r/img")); tFiles.hasNext();) {
            tFiles.next();
            const QRegularExpressionMatch tMatch = tOneX.match(tFiles.fileName());
            if (!tMatch.hasMatch() || tMatch.captured(1) == QLatin1String("appicon"))
                continue;
            const QImage tSmall(tFiles.filePath());
            const QImage tLarge(tFiles.filePath().replace(QLatin1String(".png"), QLatin1String("@2x.png")));
            QVERIFY2(!tLarge.isNull(), qPrintable(tFiles.fileName()));
            QCOMPARE(tLarge.size(), tSmall.size() * 2);
            ++tIcons;
        }
        QVERIFY(tIcons >= 19);
    }

    void iconsDrawAtTheScreensScale()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        const QPixmap tOk = cxIconSet::mxIcons().ok.pixmap(QSize(12, 12));
        QCOMPARE(tOk.devicePixelRatio(), 2.0);
        QCOMPARE(tOk.size(), QSize(24, 24));
        // Qt takes the @2x pictures in at this scale: without them the largest is 16 x 16,
        // and the 24 x 24 pixels above would be an enlarged, blurred 12 x 12 picture.
        QVERIFY(cxIconSet::mxIcons().ok.availableSizes().contains(QSize(32, 32)));
    }
};

int main(int argc, char** argv)
{
    // A screen at twice the scale, set up as the program's own start does.
    qputenv("QT_SCALE_FACTOR", "2");
    cxStartUp::mxSetHighDpiAttributes();
    QApplication tApp(argc, argv);
    tst_hidpi tTest;
    return QTest::qExec(&tTest, argc, argv);
}
#include "tst_hidpi.moc"
