#include "DialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// The dialog runs its own event loop inside the click, so it is answered
// from a timer that waits for it to appear.
DialogVisit pressAndAnswer(QAbstractButton* button, const std::function<void(QFileDialog*)>& answer)
{
    DialogVisit visit;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        visit.shown = true;
        visit.preselected = dialog->selectedFiles();
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            visit.typedName = name->text();
        answer(dialog);
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return visit;
}

void typeName(QFileDialog* dialog, const QString& path)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Entered in one go, as if pasted: typed key by key, a "/" can send the
    // dialog into that folder while its model is still loading.
    name->setText(path);
}

} // namespace

DialogVisit pressAndChoose(QAbstractButton* button, const QString& path)
{
    return pressAndAnswer(button, [path](QFileDialog* dialog) {
        typeName(dialog, path);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::keyClick(name, Qt::Key_Return);
        // A completer popup may take the first Enter for itself.
        if (dialog->isVisible())
            QTest::keyClick(name, Qt::Key_Return);
    });
}

DialogVisit pressAndCancel(QAbstractButton* button)
{
    return pressAndAnswer(button, [](QFileDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

DialogVisit pressTypeAndCancel(QAbstractButton* button, const QString& path)
{
    return pressAndAnswer(button, [path](QFileDialog* dialog) {
        typeName(dialog, path);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}
