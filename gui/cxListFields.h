#pragma once
#include <QList>
#include <QObject>

class cxQMainWindow;
class cxToolTab;
class QLineEdit;
class QPushButton;

// The comma-list fields of the tool tabs (hosts, ports, blacklists): the length they hold, the
// lists the program puts into them, and the list editor behind each one's edit button. GUI thread.
class cxListFields : public QObject
{
    Q_OBJECT
public:
    // pxTabs, the tool tabs, outlive this.
    cxListFields(QObject* pxParent, cxQMainWindow* pxMainWindow, const QList<cxToolTab*>& pxTabs);

    // Lets pxField hold cxHostList::kMaxFieldChars and tells the user when an edit fills it.
    void mxWatchFieldLength(QLineEdit* pxField);
    // Puts a list the program writes (list editor, Run in Tool) into pxField; a list longer than
    // the field holds ends with its last whole entry, and the user is told.
    void mxSetListText(QLineEdit* pxField, const QString& pxList);

public Q_SLOTS:
    void mxOnListEditBtn(); // opens the editor for the field of the button that sent it

private:
    void mxShowFieldFull(QLineEdit* pxField);

    cxQMainWindow* mMainWindow;
    const QList<cxToolTab*>& mTabs;
};
