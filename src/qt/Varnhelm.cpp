/*
 * Starts the application and shows the form. The QApplication comes first because no widget may be
 * made before it.
 */
#include "Main.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/varnhelm.xpm")));
    QGuiApplication::setDesktopFileName(QStringLiteral(VARNHELM_APPLICATION_ID));

    TForm1 Form1;
    Form1.show();
    QApplication::exec();
    return 0;
}
