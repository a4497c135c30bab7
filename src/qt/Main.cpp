#include "Main.h"

#include "Accessibility.h"
#include "FormFont.h"
#include "NamePart.h"

#include <QFile>
#include <QFocusEvent>
#include <QScreen>
#include <QStyle>

transfer::HeaderBlock HeaderBuffer;

namespace {

// The path as the file layer takes it: the file system's own bytes on POSIX,
// UTF-8 on Windows, where the layer opens it as a wide string.
std::string filePath(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    provideFontFamily(QStringLiteral("MS Sans Serif"), QStringLiteral("wine/fonts/ms_sans_serif.ttf"));
    installFormAccessibility();
    setupUi(this);
    edSrcFile->installEventFilter(this);
    edCorrFile->installEventFilter(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    chooseFormFont(this);
    fitCaptions(this);
    // Placed by the program itself, so that it is centred even where no
    // window manager places it.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
    Button1->setFocus();
}

void TForm1::Button1Click()
{
    if (!OpenDialog1.Execute(this))
        return;
    showFileName(edSrcFile, OpenDialog1.FileName);
    showStatus(transfer::capture(filePath(OpenDialog1.FileName), HeaderBuffer));
}

// Before a capture has read a whole header there is nothing fit to write:
// zeros, or the start of a short file, would only damage the clip further.
void TForm1::Button2Click()
{
    if (!HeaderBuffer.complete) {
        showStatus(transfer::Status::NoHeaderHeld);
        return;
    }
    if (!OpenDialog1.Execute(this))
        return;
    showFileName(edCorrFile, OpenDialog1.FileName);
    showStatus(transfer::repair(filePath(OpenDialog1.FileName), HeaderBuffer));
}

void TForm1::showFileName(QLineEdit* box, const QString& path)
{
    const std::u16string_view whole(reinterpret_cast<const char16_t*>(path.utf16()),
                                    static_cast<std::size_t>(path.size()));
    const std::u16string_view name = transfer::namePart(whole);
    box->setText(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())));
}

// The text appears anew with every outcome, the same as the last one too:
// screen readers speak a notification when it appears, so the user hears
// each outcome while the focus stays on the button.
void TForm1::showStatus(transfer::Status status)
{
    lbStatusText->hide();
    lbStatusText->setText(QString::fromUtf8(transfer::statusText(status)));
    lbStatusText->show();
}

// A box that gets the focus by Tab selects all its text. In an empty box that
// selects nothing, yet the caret event it sends reaches a screen reader
// before the focus event, and the box is then never spoken. An empty box is
// therefore given the focus as any other focus change gives it.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn && box->text().isEmpty()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
            QFocusEvent plainFocus(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(box, &plainFocus);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
