#pragma once
#include <QObject>

// Built-in reference lists of the program.
class cxLists : public QObject
{
    Q_OBJECT
public:
    explicit cxLists(QObject* pxParent);
};
