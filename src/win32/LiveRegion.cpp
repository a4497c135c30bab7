/*
 * Marks a control as a live region through COM's accessibility services and raises the events that
 * make screen readers look at it. The first change triggers the marking; later ones only raise
 * events. Whatever the marking acquired is recorded in the members, so that clear can undo exactly
 * that much, even after a partial failure. Both must run on one thread, because COM is started and
 * ended per thread.
 */
#include "LiveRegion.h"

#include "SystemLibrary.h"

#include <oleacc.h>

namespace {

// UI Automation's LiveSetting property and its value Polite, as documented;
// the toolchain's headers do not carry them.
constexpr GUID liveSettingProperty{0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG polite = 1;
// EVENT_OBJECT_LIVEREGIONCHANGED, which Windows 8 brought; earlier ones
// ignore it.
constexpr DWORD liveRegionChanged = 0x8019;
constexpr GUID accPropServicesClass{0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID accPropServicesInterface{0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

using CoInitializeExCall = HRESULT(WINAPI*)(void*, DWORD);
using CoUninitializeCall = void(WINAPI*)();
using CoCreateInstanceCall = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);

struct Com {
    CoInitializeExCall initialize = nullptr;
    CoUninitializeCall uninitialize = nullptr;
    CoCreateInstanceCall createInstance = nullptr;
};

const Com& com()
{
    // Looked up once, on first use, and shared by all instances. Without the library all three
    // pointers stay null, and mark gives up.
    static const Com calls = [] {
        Com found;
        if (const HMODULE ole = loadSystemLibrary(L"ole32.dll")) {
            found.initialize = functionIn<CoInitializeExCall>(ole, "CoInitializeEx");
            found.uninitialize = functionIn<CoUninitializeCall>(ole, "CoUninitialize");
            found.createInstance = functionIn<CoCreateInstanceCall>(ole, "CoCreateInstance");
        }
        return found;
    }();
    return calls;
}

} // namespace

void LiveRegion::clear()
{
    if (services_) {
        // The order matters: the property is removed while the services object still exists, and
        // that object is released before COM ends. Resetting each member lets the destructor call
        // this again after an explicit clear without releasing anything twice.
        if (marked_)
            services_->ClearHwndProps(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      &liveSettingProperty, 1);
        services_->Release();
        services_ = nullptr;
    }
    marked_ = false;
    if (comStarted_)
        com().uninitialize();
    comStarted_ = false;
}

void LiveRegion::mark()
{
    // Set before anything can fail, so a failed attempt is not repeated on every change. As clear
    // leaves it set, the control is not marked again afterwards.
    tried_ = true;
    const Com& calls = com();
    if (!calls.initialize || !calls.uninitialize || !calls.createInstance)
        return;
    // S_FALSE: COM was already started on this thread; it is ended as often
    // as it was started.
    comStarted_ = SUCCEEDED(calls.initialize(nullptr, COINIT_APARTMENTTHREADED));
    if (!comStarted_)
        return;
    void* services = nullptr;
    // COM stays started on this return; comStarted_ makes clear end it.
    if (FAILED(calls.createInstance(accPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, accPropServicesInterface,
                                    &services)))
        return;
    services_ = static_cast<IAccPropServices*>(services);
    VARIANT setting{};
    setting.vt = VT_I4;
    setting.lVal = polite;
    marked_ = SUCCEEDED(services_->SetHwndProp(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                               liveSettingProperty, setting));
}

void LiveRegion::changed(HWND control, LONG part)
{
    if (!tried_) {
        // Kept because clear has to remove the property from the same window that received it.
        control_ = control;
        mark();
    }
    // Both events are raised even if marking failed, so a reader that follows name changes is
    // still told.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, part);
    NotifyWinEvent(liveRegionChanged, control, OBJID_CLIENT, CHILDID_SELF);
}
