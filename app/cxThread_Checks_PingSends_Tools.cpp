#include "app/cxThread_Checks_PingSends_Tools.h"

cxThread_Checks_PingSends_Tools::cxThread_Checks_PingSends_Tools()
    : cxThread_Checks_PingSends(false)
{
}
