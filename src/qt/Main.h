#pragma once

#include "OpenDialog.h"
#include "transfer.h"
#include "ui_Main.h"

#include <QWidget>

// The header block the capture fills and the repair writes; it lives for the
// whole run and starts out zero-filled and not complete.
extern transfer::HeaderBlock HeaderBuffer;

class TForm1 : public QWidget, private Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

public slots:
    void Button1Click();
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFileName(QLineEdit* box, const QString& path);
    void showStatus(transfer::Status status);

    TOpenDialog OpenDialog1;
};
