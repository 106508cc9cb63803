// kvbarewindow: the smallest Qt Widgets program with one right-to-left window; the floor that the
// program's start to its first window is compared with.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("نرم افزار فاکتور شن و ماسه"), &window));
    window.resize(640, 360);
    window.show();
    return QApplication::exec();
}
