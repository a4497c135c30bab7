// The least a window with the program's controls and font can cost: the same
// widgets, placed by hand, with no form file, icon, dialog or file logic. The
// start-up benchmark measures the program against it.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("wine/fonts/ms_sans_serif.ttf"));
        if (!file.isEmpty())
            QFontDatabase::addApplicationFont(file);
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(343, 80);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    window.setFont(font);
    (new QLabel(QStringLiteral("Source File:"), &window))->setGeometry(3, 11, 56, 13);
    (new QLabel(QStringLiteral("Corrupted File:"), &window))->setGeometry(3, 35, 68, 13);
    (new QPushButton(QStringLiteral("Select Source File..."), &window))->setGeometry(224, 8, 113, 22);
    (new QPushButton(QStringLiteral("Open Corrupted File..."), &window))->setGeometry(224, 32, 113, 22);
    (new QLineEdit(&window))->setGeometry(72, 8, 145, 21);
    (new QLineEdit(&window))->setGeometry(72, 32, 145, 21);
    auto* status = new QStatusBar(&window);
    status->setSizeGripEnabled(false);
    status->setGeometry(0, 61, 343, 19);
    window.show();
    return QApplication::exec();
}
