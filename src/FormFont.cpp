/*
 * Fits a form's font to its fixed pixel geometry. A missing family is first loaded from the data
 * directories, the point size is then turned into pixels, and the captions are measured against
 * their controls while the font is narrowed and shrunk.
 */
#include "FormFont.h"

#include <algorithm>

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>

void provideFontFamily(const QString& family, const QString& relativeFile)
{
    if (QFontDatabase::hasFamily(family))
        return;
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relativeFile);
    if (!file.isEmpty())
        QFontDatabase::addApplicationFont(file);
}

// A size of 8 points becomes 8 * 96 / 72 = 10.67, rounded to 11 pixels. A font already set in
// pixels reports a point size of -1 and is left alone.
void pinFontToPixels(QWidget* form)
{
    constexpr qreal referenceDpi = 96;
    QFont font = form->font();
    if (font.pointSizeF() > 0) {
        font.setPixelSize(qRound(font.pointSizeF() * referenceDpi / 72));
        form->setFont(font);
    }
}

namespace {

bool fitsIn(const QFontMetrics& metrics, const QString& text, const QRect& room)
{
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

bool captionFits(const QLabel* label)
{
    return fitsIn(label->fontMetrics(), label->text(), label->contentsRect());
}

bool captionFits(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The style tells how much of the button is left for the caption inside its frame and margins.
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return fitsIn(button->fontMetrics(), button->text(), room);
}

} // namespace

bool captionsFit(const QWidget* form)
{
    const auto labels = form->findChildren<QLabel*>();
    const auto buttons = form->findChildren<QPushButton*>();
    return std::all_of(labels.begin(), labels.end(), [](const QLabel* l) { return captionFits(l); })
           && std::all_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return captionFits(b); });
}

// Stretch goes from 100 to 80 in steps of 5, and only then does the size drop, a pixel at a time,
// down to 6. At both limits it gives up, even if a caption is still cut off.
void fitCaptions(QWidget* form)
{
    constexpr int narrowest = 80;
    constexpr int smallestPixels = 6;

    QFont font = form->font();
    while (!captionsFit(form)) {
        const int stretch = font.stretch() > 0 ? font.stretch() : QFont::Unstretched;
        const int pixels = QFontInfo(font).pixelSize();
        if (stretch > narrowest)
            font.setStretch(stretch - 5);
        else if (pixels > smallestPixels)
            font.setPixelSize(pixels - 1);
        else
            return;
        form->setFont(font);
    }
}
