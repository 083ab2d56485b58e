#pragma once
#include <QDialog>

namespace Ui {
class cxDlgAbout;
}

// Product name, version, a link to the maker's site and the copyright line. Opened
// window-modal without blocking; deletes itself when closed.
class cxDlgAbout : public QDialog
{
    Q_OBJECT
public:
    cxDlgAbout(QWidget* pxParent, Qt::WindowFlags pxFlags);
    ~cxDlgAbout() override;

    Ui::cxDlgAbout* ui;

public Q_SLOTS:
    void mxOnBtn_Website();
    void mxOnBtn_Website(const QString& pxDummy);
};
