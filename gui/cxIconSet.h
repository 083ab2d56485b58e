#pragma once
#include <QIcon>

// The status icons shared by every tool tab, built once at start-up before the main window
// (and on first use, so that any window built without the whole start-up has them too).
class cxIconSet
{
public:
    static const cxIconSet& mxIcons();

    QIcon ok;
    QIcon x;
    QIcon q;
    QIcon excl;
    QIcon info;
    QIcon hourglass; // a host whose query is still in progress
    QIcon ge_arrow;  // the hop that reached the destination
    QIcon appicon;

private:
    cxIconSet();
};
