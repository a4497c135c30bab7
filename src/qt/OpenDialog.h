#pragma once

#include <QString>

class QWidget;

// The open-file dialog both commands share. It keeps only the last confirmed
// path; the dialog window itself is made each time it is run, so that start-up
// does not pay for it.
class TOpenDialog {
public:
    // Runs the dialog modally over owner, pre-filled with FileName. Returns
    // true and updates FileName when the user confirms a name.
    bool Execute(QWidget* owner);

    QString FileName;
};
