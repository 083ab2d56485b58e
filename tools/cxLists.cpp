#include "tools/cxLists.h"

cxLists::cxLists(QObject* pxParent) : QObject(pxParent)
{
}
