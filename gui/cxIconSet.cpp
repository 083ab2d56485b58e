#include "gui/cxIconSet.h"

// The icons live in the core library; a static library's resources need an explicit hook,
// which must not sit inside a namespace.
static void initResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace {
QIcon iconOfSizes(const QString& pxName, std::initializer_list<int> pxSizes)
{
    QIcon tIcon;
    for (const int tSize : pxSizes)
        tIcon.addFile(QStringLiteral(":/r/img/%1_%2.png").arg(pxName).arg(tSize), QSize(tSize, tSize));
    return tIcon;
}
}

cxIconSet::cxIconSet()
{
    initResources();
    ok = iconOfSizes(QStringLiteral("ok"), {12, 14, 16});
    x = iconOfSizes(QStringLiteral("x"), {12, 14, 16});
    q = iconOfSizes(QStringLiteral("q"), {12, 14, 16});
    excl = iconOfSizes(QStringLiteral("excl"), {12, 14, 16});
    info = iconOfSizes(QStringLiteral("info"), {12, 14, 16});
    hourglass = iconOfSizes(QStringLiteral("hourglass"), {12, 14, 16});
    ge_arrow = iconOfSizes(QStringLiteral("ge_arrow"), {12});
    appicon = iconOfSizes(QStringLiteral("appicon"), {272});
}

const cxIconSet& cxIconSet::mxIcons()
{
    static const cxIconSet tIcons;
    return tIcons;
}
