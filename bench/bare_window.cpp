// The yardstick of the memory bench: a Qt Widgets program with one label
// and nothing else, built on its own and linked with Qt Widgets alone.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QLabel Label(QStringLiteral("Tonvale"));
    Label.show();
    return App.exec();
}
