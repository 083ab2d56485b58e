// The yardstick of bench/rest.py: a bare window of the toolkit with eight tabs, each of a line
// edit, a tree and a text pane, and nothing else; its resident memory at rest is what the
// toolkit alone costs on the same display.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication tApp(argc, argv);
    QMainWindow tWindow;
    tWindow.setWindowTitle(QStringLiteral("Bare window"));
    auto* tTabs = new QTabWidget(&tWindow);
    for (int tTab = 1; tTab <= 8; ++tTab) {
        auto* tPage = new QWidget(tTabs);
        auto* tLayout = new QVBoxLayout(tPage);
        tLayout->addWidget(new QLineEdit(tPage));
        tLayout->addWidget(new QTreeView(tPage));
        tLayout->addWidget(new QTextEdit(tPage));
        tTabs->addTab(tPage, QStringLiteral("Tab %1").arg(tTab));
    }
    tWindow.setCentralWidget(tTabs);
    tWindow.resize(1000, 700);
    tWindow.show();
    return tApp.exec();
}
