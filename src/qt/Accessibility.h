#pragma once

// Tells screen readers what the form's pieces are where Qt's defaults leave
// them unclear: the form is a window (a frame on AT-SPI), so a screen reader
// finds its title and its status bar; the status line's text is a
// notification, which screen readers speak when it appears, wherever the
// keyboard focus is. Installs once, however often called.
void installFormAccessibility();
