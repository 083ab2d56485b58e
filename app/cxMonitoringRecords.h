#pragma once
#include <QMetaType>

// Records of the monitoring side. Their pointer types cross threads in queued calls and are
// registered at start-up; the workbench itself never creates one.
struct cxCheckItemStruct {};
struct cxIssuesItemStruct {};
struct cxNotificationsItemStruct {};

Q_DECLARE_METATYPE(cxCheckItemStruct*)
Q_DECLARE_METATYPE(cxIssuesItemStruct*)
Q_DECLARE_METATYPE(cxNotificationsItemStruct*)
