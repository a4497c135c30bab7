#include "FormFont.h"

#include <algorithm>
#include <cmath>

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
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

namespace {

bool drawnAtOwnPixelSize(const QWidget* form)
{
    const QScreen* screen = form->screen();
    return screen->devicePixelRatio() == 1.0 && qRound(screen->logicalDotsPerInchY()) == 96;
}

// Tahoma is the scalable face Windows itself puts in the place of MS Sans
// Serif; the same package that brings the one brings the other.
QFont scalableFace(QFont font)
{
    provideFontFamily(QStringLiteral("Tahoma"), QStringLiteral("wine/fonts/tahoma.ttf"));
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

void chooseFormFont(QWidget* form)
{
    constexpr qreal referenceDpi = 96;
    QFont font = form->font();
    if (font.pointSizeF() > 0)
        font.setPixelSize(qRound(font.pointSizeF() * referenceDpi / 72));
    if (!drawnAtOwnPixelSize(form) && !QFontDatabase::isSmoothlyScalable(QFontInfo(font).family()))
        font = scalableFace(font);
    form->setFont(font);
}

namespace {

// Measured unrounded: a scaled face's advance has fractions. Drawn at a
// device pixel ratio that is not whole, each glyph is also fitted to the
// device's pixels, which can add up to a column more than measured; a pixel
// of slack keeps the last one.
bool fitsIn(const QFont& font, const QString& text, const QRect& room, int slack)
{
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.horizontalAdvance(text)) + slack <= room.width()
           && std::ceil(metrics.height()) <= room.height();
}

int slackFor(const QWidget* control)
{
    return drawnAtOwnPixelSize(control->window()) ? 0 : 1;
}

bool captionFits(const QLabel* label)
{
    return fitsIn(label->font(), label->text(), label->contentsRect(), slackFor(label));
}

bool captionFits(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return fitsIn(button->font(), button->text(), room, slackFor(button));
}

} // namespace

bool captionsFit(const QWidget* form)
{
    const auto labels = form->findChildren<QLabel*>();
    const auto buttons = form->findChildren<QPushButton*>();
    return std::all_of(labels.begin(), labels.end(), [](const QLabel* l) { return captionFits(l); })
           && std::all_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return captionFits(b); });
}

void fitCaptions(QWidget* form)
{
    constexpr int narrowest = 80;
    constexpr int smallestPixels = 6;

    QFont font = form->font();
    while (!captionsFit(form)) {
        const int stretch = font.stretch() > 0 ? font.stretch() : QFont::Unstretched;
        // The size asked for, not the one drawn: a bitmap face draws its
        // nearest strike whatever is asked, and would never get smaller.
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        if (stretch > narrowest)
            font.setStretch(stretch - 5);
        else if (pixels > smallestPixels)
            font.setPixelSize(pixels - 1);
        else
            return;
        form->setFont(font);
    }
}
