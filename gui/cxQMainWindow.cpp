#include "gui/cxQMainWindow.h"

#include "ui_cxQMainWindow.h"

cxQMainWindow::cxQMainWindow(QWidget* pxParent)
    : QMainWindow(pxParent), ui(new Ui::cxQMainWindow)
{
    ui->setupUi(this);
}

cxQMainWindow::~cxQMainWindow()
{
    delete ui;
}
