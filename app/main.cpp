#include "app/cxStartUp.h"
#include "process/cxQuit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    cxStartUp::mxSetHighDpiAttributes();
    cxStartUp::mxLeaveOpenGlUnloaded();
    QApplication application(argc, argv);
    cxStartUp::mxRun();
    cxQuit::mxEndProcess(application.exec());
}
