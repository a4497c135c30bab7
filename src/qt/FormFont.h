#pragma once

class QString;
class QWidget;

// Makes the named family available to the program when the system has none
// of that name but ships a copy under its data directories (relativeFile, for
// example "wine/fonts/ms_sans_serif.ttf").
void provideFontFamily(const QString& family, const QString& relativeFile);

// Gives the form the face it is drawn in and the pixel size its point size
// has at 96 dpi. The form's geometry is in pixels, so its font must not grow
// with the screen's font dpi. A bitmap face is kept only where its glyphs are
// drawn at their own size, one device pixel per pixel at 96 dpi; elsewhere a
// scalable face takes its place, so the captions scale with the window.
void chooseFormFont(QWidget* form);

// True when every label's and push button's caption on form is shown whole
// inside its control.
bool captionsFit(const QWidget* form);

// Narrows, then shrinks, the form's font until every caption fits its control.
// With the metric-compatible face at 96 dpi nothing changes; with a wider
// substitute, or a higher font dpi, the fixed geometry would cut captions off.
void fitCaptions(QWidget* form);
