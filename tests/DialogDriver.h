#pragma once

#include <Qt>
#include <QString>
#include <QStringList>

class QAbstractButton;

// Presses a button that runs the open-file dialog and answers the dialog the
// way a person would: by typing a name and pressing Enter, or by pressing
// Escape.
struct DialogVisit {
    bool shown = false;
    bool blocksTheProgram = false; // application-modal
    QStringList preselected; // what the dialog offered before it was answered
    QString typedName;       // the name box as it opened
    bool completionsShown = false;
    bool popupOutlivedTheDialog = false; // a popup was open as the dialog closed
};

DialogVisit pressAndChoose(QAbstractButton* button, const QString& path);
DialogVisit pressAndCancel(QAbstractButton* button);
// Gives button the focus and presses key on it, then cancels the dialog.
DialogVisit pressKeyAndCancel(QAbstractButton* button, Qt::Key key);
// Types keys into the dialog's name box one by one, as a person does, until
// its completion list is open, then confirms with Enter.
DialogVisit pressTypeKeysAndConfirm(QAbstractButton* button, const QString& keys);
// Types path into the dialog, then cancels it.
DialogVisit pressTypeAndCancel(QAbstractButton* button, const QString& path);
