/*
 * Drives the real TForm1 window through its buttons, boxes and file dialogs, and compares what it
 * shows with the global HeaderBuffer and the files on disk. Every test starts from a cleared
 * buffer, a new temporary folder and a newly shown form. The usual path is to make files with
 * known bytes, press a button through a dialog helper, then check the returned visit, the boxes,
 * the status text and the bytes. Layout, font and scaling are checked on the widgets or on grabbed
 * images, and accessibility by recording the events the widgets send.
 */
#include "DialogDriver.h"
#include "FormFont.h"
#include "Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <QAccessible>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QImage>
#include <QStyleOptionButton>

#include <functional>
#include <memory>

using transfer::HeaderSize;

namespace {

// Bytes that differ by position and by seed, so a wrong offset or the wrong file shows up in a
// comparison. Seed 1 gives 17 at index 0 and 148 at index 1. At index 256 the product is again 0
// modulo 256, but the shifted term adds 1 and gives 18, so the sequence does not simply repeat
// every 256 bytes.
QByteArray pattern(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + qsizetype{seed} * 17 + (i >> 8)) & 0xFF);
    return bytes;
}

// Stands in for a successful capture where a test needs a held header but does not care which
// bytes it has.
transfer::HeaderBlock completeHeaderForTest()
{
    transfer::HeaderBlock block;
    block.bytes.fill(0x5A);
    block.complete = true;
    return block;
}

// Makes a copy of the held bytes whatever the complete flag says, so tests can also look at them
// after a command that failed.
QByteArray heldBytes()
{
    return QByteArray(reinterpret_cast<const char*>(HeaderBuffer.bytes.data()), HeaderSize);
}

// Where a caption's dark grey ink is drawn on the light face of a label or
// button; a coloured focus frame does not count.
QRect inkBounds(const QImage& image)
{
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. An image without
    // ink therefore returns an empty rectangle, which the caller must check for.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // The brightest channel decides: grey (64, 64, 64) counts as ink, while a pure blue
            // (0, 0, 255) frame has a maximum of 255 and does not.
            if (qMax(colour.red(), qMax(colour.green(), colour.blue())) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The caption's ink in device pixels, and the room it has: a label's whole
// face, a button's face inside its bevel.
struct CaptionInk {
    QRect ink;
    QRect room;
};

// Grabs the control as it is painted and measures within its room only, so dark bevel lines
// outside that room are not taken for ink. Both rectangles come back in device pixels, relative to
// the control's top left corner.
CaptionInk captionInk(QWidget* control)
{
    QRect room = control->rect();
    if (auto* push = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(push);
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    }
    const QImage image = control->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // Rounds the origin down and the size up, so a fractional scale does not shave the room. At
    // 1.5, a room that starts at 3 and is 107 wide starts at device pixel 4 and is 161 wide.
    const QRect deviceRoom(qFloor(room.x() * ratio), qFloor(room.y() * ratio),
                           qCeil(room.width() * ratio), qCeil(room.height() * ratio));
    // The cropped copy counts its pixels from 0, so the ink is moved back by the room's corner
    // before the two are compared.
    return {inkBounds(image.copy(deviceRoom)).translated(deviceRoom.topLeft()), deviceRoom};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each run. A slot with a matching _data slot runs once per row, and each row gets its own
// form and folder.
class FormTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object, so both settings are in
    // place when the first window or dialog is made. Test mode also points the standard locations
    // away from the user's own files.
    static void initMain()
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QStandardPaths::setTestModeEnabled(true);
    }

private slots:
    void init();
    void cleanup();

    void controlsStandWhereTheFormPutsThem_data();
    void controlsStandWhereTheFormPutsThem();
    void windowIsFixedSizeWithCloseButtonOnly();
    void windowIsCentredOnTheScreen();
    void tabOrderStartsAtSourceButton();
    void formUsesItsOwnFontAndEveryCaptionFits();
    void tooWideFallbackFontIsFittedToTheControls();
    void captionsAreWholeAndSharpAtThisScale();
    void editBoxesAreNamedByTheirLabels_data();
    void editBoxesAreNamedByTheirLabels();
    void formIsAWindowWithAStatusBar();
    void everyOutcomeIsAnnounced();
    void tabIntoABoxAnnouncesItsFocusFirst_data();
    void tabIntoABoxAnnouncesItsFocusFirst();

    void sourceButtonCapturesTheChosenFile_data();
    void sourceButtonCapturesTheChosenFile();
    void missingSourceWithdrawsTheEarlierHeader();
    void dialogOffersTheLastConfirmedPath();
    void cancelledDialogChangesNothing();
    void typedBoxTextIsOverwrittenByTheNextCommand();
    void buttonsAnswerTheKeyboard_data();
    void buttonsAnswerTheKeyboard();

    void repairButtonRefusesWithoutACompleteHeader_data();
    void repairButtonRefusesWithoutACompleteHeader();
    void repairButtonWritesTheHeldHeader_data();
    void repairButtonWritesTheHeldHeader();
    void missingDamagedFileIsNotCreated();
    void eachButtonOffersThePathTheOtherConfirmed();
    void cancelledRepairChangesNothing();
    void noCompletionListOutlivesTheDialog();

private:
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(name); }
    QLineEdit* box(const char* name) { return form->findChild<QLineEdit*>(name); }
    QLabel* statusLine() { return form->findChild<QLabel*>("lbStatusText"); }
    // A hidden status line reads as empty, so a test that compares this text also proves that the
    // text is on show.
    QString status() { return statusLine()->isVisible() ? statusLine()->text() : QString(); }
    QString makeFile(const QString& name, const QByteArray& bytes);

    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> folder;
};

// HeaderBuffer is global and outlives the form, so it is cleared here; otherwise a header captured
// by one test would let Button2 work in the next. If a check in here fails, Qt Test skips the test
// function itself.
void FormTest::init()
{
    HeaderBuffer = {};
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void FormTest::cleanup()
{
    // The form goes first, while the folder its paths point into still exists.
    form.reset();
    folder.reset();
}

// Writes the whole content or ends the run. QVERIFY is no use here because it returns without a
// value, and this function has to return a path.
QString FormTest::makeFile(const QString& name, const QByteArray& bytes)
{
    QString path = folder->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void FormTest::controlsStandWhereTheFormPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("Label1") << "Label1" << "QLabel" << QRect(3, 11, 56, 13) << "Source File:";
    QTest::newRow("Label2") << "Label2" << "QLabel" << QRect(3, 35, 68, 13) << "Corrupted File:";
    QTest::newRow("Button1") << "Button1" << "QPushButton" << QRect(224, 8, 113, 22) << "Select Source File...";
    QTest::newRow("Button2") << "Button2" << "QPushButton" << QRect(224, 32, 113, 22) << "Open Corrupted File...";
    QTest::newRow("edSrcFile") << "edSrcFile" << "QLineEdit" << QRect(72, 8, 145, 21) << "";
    QTest::newRow("edCorrFile") << "edCorrFile" << "QLineEdit" << QRect(72, 32, 145, 21) << "";
    QTest::newRow("StatusBar1") << "StatusBar1" << "QStatusBar" << QRect(0, 61, 343, 19) << "";
}

void FormTest::controlsStandWhereTheFormPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    QWidget* control = form->findChild<QWidget*>(name);
    QVERIFY(control);
    // Compares the exact run-time class name, so a subclass with its own Q_OBJECT would not pass
    // for the plain widget.
    QCOMPARE(control->metaObject()->className(), className);
    QCOMPARE(control->parentWidget(), form.get());
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    else if (auto* push = qobject_cast<QPushButton*>(control))
        QCOMPARE(push->text(), text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(edit->text(), text);
        QVERIFY(!edit->isReadOnly());
    } else if (auto* bar = qobject_cast<QStatusBar*>(control)) {
        QCOMPARE(status(), text);
        QVERIFY(!bar->isSizeGripEnabled());
        // The status text runs across the whole bar, inside its margins.
        QCOMPARE(statusLine()->parentWidget(), bar);
        // The margins are 6 pixels on each side: 6 + 331 + 6 makes the bar's 343.
        QCOMPARE(statusLine()->geometry(), QRect(6, 0, 331, 19));
    }
}

void FormTest::windowIsFixedSizeWithCloseButtonOnly()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Varnhelm"));
    QCOMPARE(form->size(), QSize(343, 80));
    QCOMPARE(form->minimumSize(), QSize(343, 80));
    QCOMPARE(form->maximumSize(), QSize(343, 80));

    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // Qt clamps a resize to the minimum and maximum size, so equal limits must leave the window as
    // it was.
    form->resize(600, 300);
    QCOMPARE(form->size(), QSize(343, 80));
}

void FormTest::windowIsCentredOnTheScreen()
{
    const QRect screen = form->screen()->availableGeometry();
    const QPoint offCentre = form->geometry().center() - screen.center();
    // One pixel is allowed because whole-number centres round. In a screen 1920 wide, a form 343
    // wide has 1577 pixels to share, so its left edge is at 788 or 789 and its centre at 959 or
    // 960, against the screen's 959.
    QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void FormTest::tabOrderStartsAtSourceButton()
{
    QApplication::setActiveWindow(form.get());
    // Focus goes to a widget only once its window is active, which may take some turns of the
    // event loop, hence the retrying comparison.
    QTRY_COMPARE(QApplication::focusWidget(), button("Button1"));

    // Ends with the button it started from, which shows that the chain closes after four stops and
    // that nothing else takes the focus by Tab.
    const QList<QWidget*> expected{button("Button2"), box("edSrcFile"), box("edCorrFile"), button("Button1")};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void FormTest::formUsesItsOwnFontAndEveryCaptionFits()
{
    QCOMPARE(form->font().pixelSize(), 11);
    // QFontInfo tells which face was really found, whereas the QFont itself only repeats what was
    // asked for.
    QCOMPARE(QFontInfo(form->font()).family(), QStringLiteral("MS Sans Serif"));
    QVERIFY(captionsFit(form.get()));

    // The face is metric-compatible: the labels are as wide as their text.
    const QFontMetrics metrics(form->font());
    // These widths equal those of Label1 and Label2 in the geometry table, so a face with other
    // metrics would cut the captions or leave a gap.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("Source File:")), 56);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("Corrupted File:")), 68);
}

// Puts a wider face on the form, shows that the captions no longer fit, and then expects
// fitCaptions to make them fit without going below 8 pixels.
void FormTest::tooWideFallbackFontIsFittedToTheControls()
{
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPixelSize(11);
    // Without that face installed, Qt would quietly substitute another one and the rest would
    // measure the wrong font.
    QCOMPARE(QFontInfo(wide).family(), QStringLiteral("DejaVu Sans"));
    form->setFont(wide);
    QVERIFY2(!captionsFit(form.get()), "the fallback must be too wide for this case to mean anything");

    fitCaptions(form.get());

    QVERIFY(captionsFit(form.get()));
    QVERIFY(form->font().pixelSize() >= 8);
}

// Measured at 1x with the metric-compatible face: the captions' ink ("S",
// "C", "l" and "f" down to the baseline) is 9 pixels high. At any scale it
// must stay that high in the window's own pixels, and so grow in the device's,
// rather than stay a small bitmap spread apart.
void FormTest::captionsAreWholeAndSharpAtThisScale()
{
    const qreal ratio = form->devicePixelRatioF();
    const QList<QWidget*> captions{form->findChild<QLabel*>("Label1"), form->findChild<QLabel*>("Label2"),
                                   button("Button1"), button("Button2")};
    for (QWidget* control : captions) {
        const CaptionInk caption = captionInk(control);
        const QString name = control->objectName();
        QVERIFY2(!caption.ink.isEmpty(), qPrintable(name));
        // Back to window pixels, so one range serves every scale. At 2x, ink 18 device pixels high
        // gives 9 and passes, while ink that stayed 9 high gives 4.5 and fails.
        const qreal height = caption.ink.height() / ratio;
        QVERIFY2(height >= 8 && height <= 11,
                 qPrintable(QStringLiteral("%1: ink %2 px high at %3x").arg(name).arg(height).arg(ratio)));
        // QRect::right() is the last column inside the rectangle, so this asks for at least one
        // clear column after the caption.
        QVERIFY2(caption.ink.right() < caption.room.right(),
                 qPrintable(QStringLiteral("%1: ink reaches the edge, so the caption is cut").arg(name)));
        if (auto* label = qobject_cast<QLabel*>(control))
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(name));
    }
}

void FormTest::editBoxesAreNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    QTest::newRow("edSrcFile") << "edSrcFile" << "Source File:";
    QTest::newRow("edCorrFile") << "edCorrFile" << "Corrupted File:";
}

void FormTest::editBoxesAreNamedByTheirLabels()
{
    QFETCH(QString, box);
    QFETCH(QString, name);
    // QFETCH has declared a local variable called box, which hides the method of that name; this->
    // reaches the method.
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(this->box(qPrintable(box)));
    QVERIFY(edit);
    QCOMPARE(edit->role(), QAccessible::EditableText);
    QCOMPARE(edit->text(QAccessible::Name), name);
}

namespace {

struct AccessibleEventRecord {
    QObject* object;
    QAccessible::Event type;
};
// Global because the update handler is a plain function pointer and cannot carry any state. The
// object pointers serve only for comparison and are never followed.
QList<AccessibleEventRecord> accessibleEvents;

void recordAccessibleEvent(QAccessibleEvent* event)
{
    // Keeps the two values rather than the event, which belongs to its sender and may be gone
    // after the call.
    accessibleEvents.append({event->object(), event->type()});
}

// What a screen reader's arrival does: the platform's accessibility turns
// active, and the widgets start sending their events, which are recorded
// until the returned guard ends.
auto listenAsAScreenReader()
{
    accessibleEvents.clear();
    QAccessible::installUpdateHandler(recordAccessibleEvent);
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (platform)
        platform->setActive(true);
    // The caller must hold the guard in a named variable, since a discarded one would end the
    // listening at once. The platform is switched off before the handler goes, and it may be null,
    // in which case only the handler is installed and removed.
    return qScopeGuard([platform] {
        if (platform)
            platform->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    });
}

// Keeps the order in which the events were sent, which the Tab test relies on when it looks at the
// first one.
QList<QAccessible::Event> eventsFor(QObject* object)
{
    QList<QAccessible::Event> types;
    for (const AccessibleEventRecord& record : std::as_const(accessibleEvents))
        if (record.object == object)
            types.append(record.type);
    return types;
}

} // namespace

// A screen reader finds the title and the status bar of a window only; the
// form must not read as a plain panel.
void FormTest::formIsAWindowWithAStatusBar()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Varnhelm"));

    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form->findChild<QStatusBar*>("StatusBar1"));
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->parent()->object(), form.get());

    // No header is held at this point, so Button2 refuses without opening a dialog and its message
    // becomes the bar's one accessible child.
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    QCOMPARE(bar->childCount(), 1);
    QAccessibleInterface* text = bar->child(0);
    QCOMPARE(text->object(), statusLine());
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Select a source file first"));
}

// Screen readers speak a notification when it appears, wherever the focus is.
// Every outcome must make the status text appear, the second of two equal
// ones too, and nothing may appear before the first outcome.
void FormTest::everyOutcomeIsAnnounced()
{
    // Named so that it lives to the end of the test; recording stops when it is destroyed.
    auto listening = listenAsAScreenReader();
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(statusLine());
    QVERIFY(line);
    QCOMPARE(line->role(), QAccessible::Notification);
    QVERIFY(line->state().invisible);

    const QString source = makeFile(QStringLiteral("intact.avi"), pattern(HeaderSize, 4));
    const QString repeatedStatus = QStringLiteral("Select a source file first");
    struct Step {
        std::function<void()> press;
        QString status;
    };
    // Each outcome comes twice in a row. On the second press the text is the same, so only a
    // status line that is hidden and shown again can send another ObjectShow.
    const QList<Step> steps{
        {[&] { QTest::mouseClick(button("Button2"), Qt::LeftButton); }, repeatedStatus},
        {[&] { QTest::mouseClick(button("Button2"), Qt::LeftButton); }, repeatedStatus},
        {[&] { pressAndChoose(button("Button1"), source); }, QStringLiteral("Reading OK")},
        {[&] { pressAndChoose(button("Button1"), source); }, QStringLiteral("Reading OK")},
    };
    for (const Step& step : steps) {
        // Emptied for every step, so the show event found below belongs to this press and not to
        // the one before.
        accessibleEvents.clear();
        button("Button1")->setFocus();
        step.press();
        QCOMPARE(status(), step.status);
        QVERIFY(eventsFor(statusLine()).contains(QAccessible::ObjectShow));
        QCOMPARE(line->text(QAccessible::Name), step.status);
        QVERIFY(!line->state().invisible);
    }
}

// A screen reader that hears of an empty box's caret before the box has the
// focus never speaks the box, so Tab must announce an empty box's focus
// first. A box that holds a name is spoken through its selection, which Tab
// must still make.
void FormTest::tabIntoABoxAnnouncesItsFocusFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QAccessible::Event>("firstEvent");

    QTest::newRow("empty") << QString() << QString() << QAccessible::Focus;
    QTest::newRow("holding a name") << QStringLiteral("clip.avi") << QStringLiteral("clip.avi")
                                    << QAccessible::TextSelectionChanged;
}

void FormTest::tabIntoABoxAnnouncesItsFocusFirst()
{
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QAccessible::Event, firstEvent);
    QLineEdit* edit = box("edSrcFile");
    // The text is set before listening starts, so the events it causes do not count as the first
    // ones of the Tab.
    edit->setText(text);
    QApplication::setActiveWindow(form.get());
    // Button2 comes just before edSrcFile in the tab order, so a single Tab from here lands in the
    // box.
    button("Button2")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button("Button2"));
    auto listening = listenAsAScreenReader();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    QCOMPARE(QApplication::focusWidget(), edit);
    const QList<QAccessible::Event> events = eventsFor(edit);
    // Also makes sure that the list is not empty, which constFirst() on the next line requires.
    QVERIFY(events.contains(QAccessible::Focus));
    QCOMPARE(events.constFirst(), firstEvent);
    QCOMPARE(edit->selectedText(), selected);
    // The caret belongs at the end in both rows: position 0 in the empty box, 8 after "clip.avi".
    QCOMPARE(edit->cursorPosition(), text.size());
    QVERIFY(edit->hasFocus());
}

// The sizes lie on both sides of the limit: one byte less than a header must fail, exactly one
// header is enough, and whatever follows it is ignored.
void FormTest::sourceButtonCapturesTheChosenFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QString>("expectedStatus");
    QTest::addColumn<bool>("complete");

    QTest::newRow("empty") << "my clip.avi" << qsizetype(0) << "Error reading file" << false;
    QTest::newRow("short") << "my clip.avi" << qsizetype(HeaderSize - 1) << "Error reading file" << false;
    QTest::newRow("exact") << "my clip.avi" << qsizetype(HeaderSize) << "Reading OK" << true;
    QTest::newRow("longer") << "my clip.avi" << qsizetype(HeaderSize * 40) << "Reading OK" << true;
    // On POSIX a colon and a backslash are part of a name, not a folder.
    QTest::newRow("colon and backslash") << "10:30 a\\b.avi" << qsizetype(HeaderSize) << "Reading OK" << true;
    // Opened by its own bytes: passed on as Latin-1, the name would not open.
    QTest::newRow("non-ascii") << "clip-été.avi" << qsizetype(HeaderSize) << "Reading OK" << true;
}

void FormTest::sourceButtonCapturesTheChosenFile()
{
    QFETCH(QString, name);
    QFETCH(qsizetype, size);
    QFETCH(QString, expectedStatus);
    QFETCH(bool, complete);
    const QByteArray contents = pattern(size, 3);
    const QString path = makeFile(name, contents);

    const DialogVisit visit = pressAndChoose(button("Button1"), path);

    QVERIFY(visit.shown);
    // The box shows the bare file name, without the temporary folder in front of it.
    QCOMPARE(box("edSrcFile")->text(), name);
    QCOMPARE(status(), expectedStatus);
    QCOMPARE(HeaderBuffer.complete, complete);
    // After a short read only the flag is checked; which bytes are then held is left open.
    if (complete)
        QCOMPARE(heldBytes(), contents.left(HeaderSize));
    QCOMPARE(box("edCorrFile")->text(), QString());
}

// The window names B after B failed to open; A's header must not be written
// under that name, nor over B itself, which the dialog would now offer.
void FormTest::missingSourceWithdrawsTheEarlierHeader()
{
    const QByteArray a = pattern(HeaderSize, 1);
    pressAndChoose(button("Button1"), makeFile(QStringLiteral("a.avi"), a));
    QCOMPARE(status(), QStringLiteral("Reading OK"));
    const QByteArray damaged = pattern(HeaderSize * 2, 2);
    const QString damagedPath = makeFile(QStringLiteral("damaged.avi"), damaged);

    const QString missing = folder->filePath(QStringLiteral("never made.avi"));
    const DialogVisit visit = pressAndChoose(button("Button1"), missing);

    QVERIFY(visit.shown);
    QCOMPARE(box("edSrcFile")->text(), QStringLiteral("never made.avi"));
    QCOMPARE(status(), QStringLiteral("Error opening file"));
    // The earlier bytes are still in the buffer, so the withdrawal does not show here but in the
    // refusal below.
    QCOMPARE(heldBytes(), a);
    QVERIFY(!QFile::exists(missing));

    const DialogVisit repairVisit = pressAndChoose(button("Button2"), damagedPath);
    // The refusal comes before the dialog, so the user is never asked for a file that could not be
    // repaired.
    QVERIFY(!repairVisit.shown);
    QCOMPARE(status(), QStringLiteral("Select a source file first"));
    QCOMPARE(box("edCorrFile")->text(), QString());
    QFile file(damagedPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
}

// The first dialog opens with no name filled in. The next one offers the confirmed file,
// preselected by its full path and typed by its bare name.
void FormTest::dialogOffersTheLastConfirmedPath()
{
    const QString a = makeFile(QStringLiteral("a.avi"), pattern(HeaderSize, 1));

    const DialogVisit first = pressAndChoose(button("Button1"), a);
    QVERIFY(first.shown);
    QVERIFY(first.blocksTheProgram);
    QCOMPARE(first.typedName, QString());

    const DialogVisit again = pressAndCancel(button("Button1"));
    QVERIFY(again.shown);
    QCOMPARE(again.preselected, QStringList{a});
    QCOMPARE(again.typedName, QStringLiteral("a.avi"));
}

void FormTest::cancelledDialogChangesNothing()
{
    const QByteArray a = pattern(HeaderSize, 1);
    const QString path = makeFile(QStringLiteral("a.avi"), a);
    pressAndChoose(button("Button1"), path);

    // A name typed before the cancel must not be taken.
    const DialogVisit visit = pressTypeAndCancel(button("Button1"), folder->filePath(QStringLiteral("other.avi")));

    QVERIFY(visit.shown);
    QCOMPARE(box("edSrcFile")->text(), QStringLiteral("a.avi"));
    QCOMPARE(status(), QStringLiteral("Reading OK"));
    QCOMPARE(heldBytes(), a);
    QVERIFY(HeaderBuffer.complete);
    // A third visit still offers the confirmed file, so the name typed before the cancel has not
    // replaced it.
    QCOMPARE(pressAndCancel(button("Button1")).preselected, QStringList{path});
}

// The boxes can be edited but only display: what is typed into one does not choose a file, and the
// next confirmed dialog replaces it.
void FormTest::typedBoxTextIsOverwrittenByTheNextCommand()
{
    QTest::keyClicks(box("edSrcFile"), QStringLiteral("typed over"));
    QCOMPARE(box("edSrcFile")->text(), QStringLiteral("typed over"));

    pressAndChoose(button("Button1"), makeFile(QStringLiteral("b.avi"), pattern(HeaderSize, 2)));

    QCOMPARE(box("edSrcFile")->text(), QStringLiteral("b.avi"));
    QCOMPARE(status(), QStringLiteral("Reading OK"));
}

void FormTest::buttonsAnswerTheKeyboard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("Button1 space") << "Button1" << Qt::Key_Space;
    QTest::newRow("Button2 space") << "Button2" << Qt::Key_Space;
    QTest::newRow("Button1 return") << "Button1" << Qt::Key_Return;
    QTest::newRow("Button2 enter") << "Button2" << Qt::Key_Enter;
}

void FormTest::buttonsAnswerTheKeyboard()
{
    QFETCH(QString, name);
    QFETCH(Qt::Key, key);
    // Without a complete header Button2 would refuse and no dialog would appear, whatever the key.
    HeaderBuffer = completeHeaderForTest();
    QApplication::setActiveWindow(form.get());

    // The dialog is cancelled, so no file is needed; that it was shown proves that the key pressed
    // the button.
    QVERIFY(pressKeyAndCancel(button(qPrintable(name)), key).shown);
}

void FormTest::repairButtonRefusesWithoutACompleteHeader_data()
{
    QTest::addColumn<qsizetype>("sourceSize"); // -1: no capture at all

    QTest::newRow("at start") << qsizetype(-1);
    QTest::newRow("after a short read") << qsizetype(HeaderSize - 1);
    QTest::newRow("after an empty source") << qsizetype(0);
}

void FormTest::repairButtonRefusesWithoutACompleteHeader()
{
    QFETCH(qsizetype, sourceSize);
    // Rows with a size first make a capture that fails, so the refusal is tested after a bad
    // source as well as on a form that has captured nothing.
    if (sourceSize >= 0) {
        pressAndChoose(button("Button1"), makeFile(QStringLiteral("short.avi"), pattern(sourceSize, 1)));
        QCOMPARE(status(), QStringLiteral("Error reading file"));
    }
    const QByteArray damaged = pattern(HeaderSize * 2, 2);
    const QString path = makeFile(QStringLiteral("damaged.avi"), damaged);
    // Text that only this test could have put there, so an untouched box can be told from one that
    // was cleared.
    QTest::keyClicks(box("edCorrFile"), QStringLiteral("left alone"));

    const DialogVisit visit = pressAndChoose(button("Button2"), path);

    QVERIFY(!visit.shown);
    QCOMPARE(status(), QStringLiteral("Select a source file first"));
    QCOMPARE(box("edCorrFile")->text(), QStringLiteral("left alone"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
}

void FormTest::repairButtonWritesTheHeldHeader_data()
{
    // The three sizes cover a file with nothing to overwrite, a small one, and one with a long
    // tail that has to survive.
    QTest::addColumn<qsizetype>("damagedSize");

    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("short") << qsizetype(100);
    QTest::newRow("longer") << qsizetype(HeaderSize * 10 + 1);
}

void FormTest::repairButtonWritesTheHeldHeader()
{
    QFETCH(qsizetype, damagedSize);
    // Longer than the header, so a repair that copied more than HeaderSize bytes would be seen in
    // the result.
    const QByteArray source = pattern(HeaderSize * 3, 1);
    pressAndChoose(button("Button1"), makeFile(QStringLiteral("good.avi"), source));
    const QByteArray damaged = pattern(damagedSize, 2);
    const QString path = makeFile(QStringLiteral("broken clip.avi"), damaged);
    QTest::keyClicks(box("edCorrFile"), QStringLiteral("typed over"));

    const DialogVisit visit = pressAndChoose(button("Button2"), path);

    QVERIFY(visit.shown);
    QCOMPARE(box("edCorrFile")->text(), QStringLiteral("broken clip.avi"));
    QCOMPARE(box("edSrcFile")->text(), QStringLiteral("good.avi"));
    QCOMPARE(status(), QStringLiteral("Reparation OK"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the first HeaderSize bytes change. mid() past the end gives nothing, so a file shorter
    // than the header must grow to exactly HeaderSize, while the longest row keeps its size of
    // HeaderSize * 10 + 1.
    QCOMPARE(file.readAll(), source.left(HeaderSize) + damaged.mid(HeaderSize));
}

// Here a header is held, so the dialog does open and the box takes the chosen name even though the
// open then fails. A repair works on existing files only and must not leave a new one behind.
void FormTest::missingDamagedFileIsNotCreated()
{
    pressAndChoose(button("Button1"), makeFile(QStringLiteral("good.avi"), pattern(HeaderSize, 1)));
    const QString missing = folder->filePath(QStringLiteral("not there.avi"));

    const DialogVisit visit = pressAndChoose(button("Button2"), missing);

    QVERIFY(visit.shown);
    QCOMPARE(box("edCorrFile")->text(), QStringLiteral("not there.avi"));
    QCOMPARE(status(), QStringLiteral("Error opening file"));
    QVERIFY(!QFile::exists(missing));
}

// Both buttons share one remembered path: whichever file was confirmed last is offered next,
// whichever button confirmed it.
void FormTest::eachButtonOffersThePathTheOtherConfirmed()
{
    const QString source = makeFile(QStringLiteral("good.avi"), pattern(HeaderSize, 1));
    const QString damaged = makeFile(QStringLiteral("broken.avi"), pattern(HeaderSize, 2));

    pressAndChoose(button("Button1"), source);
    const DialogVisit repairVisit = pressAndChoose(button("Button2"), damaged);
    QCOMPARE(repairVisit.preselected, QStringList{source});
    QCOMPARE(repairVisit.typedName, QStringLiteral("good.avi"));

    const DialogVisit captureVisit = pressAndCancel(button("Button1"));
    QCOMPARE(captureVisit.preselected, QStringList{damaged});
    QCOMPARE(captureVisit.typedName, QStringLiteral("broken.avi"));
}

void FormTest::cancelledRepairChangesNothing()
{
    const QByteArray source = pattern(HeaderSize, 1);
    pressAndChoose(button("Button1"), makeFile(QStringLiteral("good.avi"), source));
    const QByteArray damaged = pattern(HeaderSize * 2, 2);
    const QString path = makeFile(QStringLiteral("broken.avi"), damaged);

    // A real, writable file is typed before the cancel, so only the cancel stands between it and a
    // changed header.
    const DialogVisit visit = pressTypeAndCancel(button("Button2"), path);

    QVERIFY(visit.shown);
    QCOMPARE(box("edCorrFile")->text(), QString());
    QCOMPARE(status(), QStringLiteral("Reading OK"));
    QCOMPARE(heldBytes(), source);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
}

// A name typed key by key opens the dialog's completion list, and Enter may
// confirm the name with the list still open. While any list is open the
// window the focus goes back to is never made active, and a screen reader
// hears nothing more; the list must close with the dialog. (Whether the form
// is active again needs a window manager: the screen reader test shows it.)
void FormTest::noCompletionListOutlivesTheDialog()
{
    const QByteArray contents = pattern(HeaderSize, 6);
    const QString path = makeFile(QStringLiteral("intact clip.avi"), contents);
    // This first visit leaves the dialog offering the file's path, so the bare name typed next can
    // be found in the same folder.
    pressAndChoose(button("Button1"), path);
    // Emptied so that the bytes checked at the end can only come from the second capture.
    HeaderBuffer = {};

    const DialogVisit visit = pressTypeKeysAndConfirm(button("Button1"), QStringLiteral("intact clip.avi"));

    QVERIFY(visit.shown);
    // The list must really have opened, or the checks that it is gone would pass without proving
    // anything.
    QVERIFY(visit.completionsShown);
    QVERIFY(!visit.popupOutlivedTheDialog);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(status(), QStringLiteral("Reading OK"));
    QCOMPARE(heldBytes(), contents);
}

// Supplies main(), which builds the QApplication and runs the slots. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(FormTest)
#include "form_test.moc"

