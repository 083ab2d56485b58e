#include "gui/cxChartScale.h"

#include <QtMath>

double cxChartScale::mxNiceCeiling(double pxValue)
{
    if (pxValue <= 0)
        return 1;
    const double tPower = qPow(10, qFloor(std::log10(pxValue)));
    for (const double tStep : {1.0, 2.0, 5.0, 10.0})
        if (tStep * tPower >= pxValue * (1 - 1e-9))
            return tStep * tPower;
    return 10 * tPower;
}
