#include "dialogs/cxDlgAbout.h"

#include "dialogs/cxFunctionsGui.h"
#include "kbBuildSettings.h"
#include "ui_cxDlgAbout.h"

#include <QCoreApplication>
#include <QPushButton>

cxDlgAbout::cxDlgAbout(QWidget* pxParent, Qt::WindowFlags pxFlags)
    : QDialog(pxParent, pxFlags | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::cxDlgAbout)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->uxButtonBox->addButton(QCoreApplication::translate("QDialog", "Close"),
                               QDialogButtonBox::AcceptRole);
    connect(this, &QDialog::accepted, this, &QObject::deleteLater);
    connect(ui->uxBtn_Website, &QCommandLinkButton::clicked, this,
            QOverload<>::of(&cxDlgAbout::mxOnBtn_Website));
    connect(ui->uxCopyRight, &QLabel::linkActivated, this,
            QOverload<const QString&>::of(&cxDlgAbout::mxOnBtn_Website));
}

cxDlgAbout::~cxDlgAbout()
{
    delete ui;
}

void cxDlgAbout::mxOnBtn_Website()
{
    cxFunctionsGui::mxOpenInBrowser(QString::fromUtf8(kbBuildSettings::MakerUrl));
}

void cxDlgAbout::mxOnBtn_Website(const QString&)
{
    mxOnBtn_Website();
}
