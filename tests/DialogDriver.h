#pragma once

#include <QString>
#include <QStringList>

class QAbstractButton;

// Presses a button that runs the open-file dialog and answers the dialog the
// way a person would: by typing a name and pressing Enter, or by pressing
// Escape.
struct DialogVisit {
    bool shown = false;
    QStringList preselected; // what the dialog offered before it was answered
    QString typedName;       // the name box as it opened
};

DialogVisit pressAndChoose(QAbstractButton* button, const QString& path);
DialogVisit pressAndCancel(QAbstractButton* button);
// Types path into the dialog, then cancels it.
DialogVisit pressTypeAndCancel(QAbstractButton* button, const QString& path);
