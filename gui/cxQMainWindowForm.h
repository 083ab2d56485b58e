#pragma once
#include "ui_cxBlacklistTabForm.h"
#include "ui_cxDnsLookupTabForm.h"
#include "ui_cxMailCheckTabForm.h"
#include "ui_cxPingTabForm.h"
#include "ui_cxPortScanTabForm.h"
#include "ui_cxQMainWindow.h"
#include "ui_cxReverseDnsTabForm.h"
#include "ui_cxTraceTabForm.h"
#include "ui_cxWhoisDomainTabForm.h"
#include "ui_cxWhoisIpTabForm.h"

namespace Ui {
// The window's widgets by their object names: the frame (menus, the tab bar, the pages) made
// with the window, and each tool tab's form, made into its page when the page is first shown
// (cxQMainWindow::mxMakePage). Until then that form's pointers are null.
class cxQMainWindow : public cxQMainWindowFrame,
                      public cxPingTabForm,
                      public cxTraceTabForm,
                      public cxDnsLookupTabForm,
                      public cxReverseDnsTabForm,
                      public cxBlacklistTabForm,
                      public cxMailCheckTabForm,
                      public cxWhoisIpTabForm,
                      public cxWhoisDomainTabForm,
                      public cxPortScanTabForm
{
};
} // namespace Ui
