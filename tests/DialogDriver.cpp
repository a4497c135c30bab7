#include "DialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

namespace {

// The dialog runs its own event loop inside the click, so it is answered
// from a timer that waits for it to appear.
DialogVisit answerWhenShown(const std::function<void()>& press, const std::function<void(QFileDialog*)>& answer)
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
        visit.blocksTheProgram = dialog->windowModality() == Qt::ApplicationModal;
        visit.preselected = dialog->selectedFiles();
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            visit.typedName = name->text();
        answer(dialog);
    });
    poll.start();
    press();
    return visit;
}

DialogVisit pressAndAnswer(QAbstractButton* button, const std::function<void(QFileDialog*)>& answer)
{
    return answerWhenShown([button] { QTest::mouseClick(button, Qt::LeftButton); }, answer);
}

void cancel(QFileDialog* dialog)
{
    QTest::keyClick(dialog, Qt::Key_Escape);
}

// The dialog lists its folder on a thread of its own. Once the listing is in,
// it selects the preselected file in its view, and a selection in the view
// outranks a typed name. A person cannot type before the listing is in; a
// test can, so it waits for it first.
void waitForListing(QFileDialog* dialog)
{
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QTRY_VERIFY_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) > 0, 3000);
    QTest::qWait(50);
}

void typeName(QFileDialog* dialog, const QString& path)
{
    waitForListing(dialog);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Entered in one go, as if pasted: typed key by key, a "/" sends the
    // dialog into that folder and starts a new listing.
    name->setText(path);
    QTest::qWait(20);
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
    return pressAndAnswer(button, cancel);
}

DialogVisit pressKeyAndCancel(QAbstractButton* button, Qt::Key key)
{
    return answerWhenShown([button, key] {
        button->setFocus();
        QTest::keyClick(button, key);
    }, cancel);
}

DialogVisit pressTypeKeysAndConfirm(QAbstractButton* button, const QString& keys)
{
    bool completionsShown = false;
    bool popupOutlivedTheDialog = false;
    DialogVisit visit = pressAndAnswer(button, [&](QFileDialog* dialog) {
        QObject::connect(dialog, &QDialog::finished, [&] {
            popupOutlivedTheDialog = QApplication::activePopupWidget() != nullptr;
        });
        waitForListing(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->selectAll();
        QTest::keyClicks(name, keys, Qt::NoModifier, 20);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), 3000);
        completionsShown = true;
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        if (dialog->isVisible())
            QTest::keyClick(name, Qt::Key_Return);
    });
    visit.completionsShown = completionsShown;
    visit.popupOutlivedTheDialog = popupOutlivedTheDialog;
    return visit;
}

DialogVisit pressTypeAndCancel(QAbstractButton* button, const QString& path)
{
    return pressAndAnswer(button, [path](QFileDialog* dialog) {
        typeName(dialog, path);
        cancel(dialog);
    });
}
