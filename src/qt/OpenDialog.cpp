#include "OpenDialog.h"

#include <QApplication>
#include <QFileDialog>

bool TOpenDialog::Execute(QWidget* owner)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets a typed name of a file that does not exist through; the
    // command that asked then reports that it cannot open it.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    // Enter on a typed name can confirm it while the name's completion list
    // is still open. The list would then outlive the dialog, and while a
    // list is open the window the focus goes back to is never made active:
    // no widget of it has the focus, and a screen reader is left without a
    // window. So the list closes before the dialog does.
    QObject::connect(&dialog, &QFileDialog::filesSelected, [] {
        if (QWidget* completions = QApplication::activePopupWidget())
            completions->close();
    });

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    FileName = chosen.constFirst();
    return true;
}
