#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct IAccPropServices;

// Makes a control a polite live region: screen readers (Narrator, NVDA)
// speak its new text whenever the program says it changed, wherever the
// keyboard focus is. The marking is made on the first change, so that
// start-up loads no COM.
class LiveRegion {
public:
    LiveRegion() = default;
    ~LiveRegion() { clear(); }
    LiveRegion(const LiveRegion&) = delete;
    LiveRegion& operator=(const LiveRegion&) = delete;

    // Tells screen readers that the text of control's part (1 for the first
    // part of a status bar) has changed.
    void changed(HWND control, LONG part);

    // Takes the marking off again, before the control is destroyed.
    void clear();

private:
    void mark();

    HWND control_ = nullptr;
    bool tried_ = false;
    bool marked_ = false;
    bool comStarted_ = false;
    IAccPropServices* services_ = nullptr;
};
