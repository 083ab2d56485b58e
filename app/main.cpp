#include "app/cxStartUp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    cxStartUp::mxRun();
    return application.exec();
}
