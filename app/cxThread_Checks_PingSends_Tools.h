#pragma once
#include "app/cxThread_Checks_PingSends.h"

// Worker thread "Send Ping Tools": owns the engine of the Ping and Traceroute tabs.
class cxThread_Checks_PingSends_Tools : public cxThread_Checks_PingSends
{
    Q_OBJECT
public:
    cxThread_Checks_PingSends_Tools();
};
