#!/bin/sh
# Reads varnhelm.exe's import table and header the way the Windows loader
# does before a line of the program runs: a DLL or function that Windows 7 SP1
# lacks, imported, keeps the program from starting there at all ("Entry Point
# Not Found"), however rarely it is called.
# Usage: windows_imports.sh VARNHELM.EXE
set -eu
exe=$1
objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump)
headers=$("$objdump" -p "$exe")
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every DLL here is part of Windows 7 SP1.
allowed_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll
    oleaut32.dll shell32.dll user32.dll version.dll"
# Functions of those DLLs that came with Windows 8 or later, or on Windows 7
# only with an update: the ones a program of this kind is apt to pull in.
newer_functions="GetDpiForWindow GetDpiForSystem GetDpiForMonitor AdjustWindowRectExForDpi
    GetSystemMetricsForDpi SystemParametersInfoForDpi EnableNonClientDpiScaling
    SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext GetWindowDpiAwarenessContext
    GetAwarenessFromDpiAwarenessContext AreDpiAwarenessContextsEqual SetProcessDpiAwarenessContext
    SetProcessDpiAwareness GetProcessDpiAwareness GetDpiFromDpiAwarenessContext
    LoadIconWithScaleDown LoadIconMetric
    GetSystemTimePreciseAsFileTime CreateFile2 GetCurrentThreadStackLimits SetDefaultDllDirectories
    AddDllDirectory RemoveDllDirectory WaitOnAddress WakeByAddressSingle WakeByAddressAll
    InitializeSynchronizationBarrier EnterSynchronizationBarrier PrefetchVirtualMemory
    GetProcessMitigationPolicy SetProcessMitigationPolicy SetThreadDescription GetThreadDescription
    CompareObjectHandles QueryInterruptTime QueryUnbiasedInterruptTimePrecise
    GetPackageFamilyName GetCurrentPackageFullName"

dlls=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$dlls" ] || fail "no import table found in $exe"
for dll in $dlls; do
    case " $(echo $allowed_dlls) " in
    *" $dll "*) ;;
    *) fail "$exe imports $dll, which Windows 7 SP1 does not have" ;;
    esac
done

# Entries of the import table: address, hint, name.
functions=$(echo "$headers" | awk '/^[[:space:]]*DLL Name:/ { inside = 1; next }
    inside && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print $3 }')
[ -n "$functions" ] || fail "no imported functions found in $exe"
for function in $newer_functions; do
    if echo "$functions" | grep -qx "$function"; then
        fail "$exe imports $function, which Windows 7 SP1 does not have"
    fi
done

for field in MajorOSystemVersion:6 MinorOSystemVersion:1 MajorSubsystemVersion:6 MinorSubsystemVersion:1; do
    name=${field%%:*}
    value=$(echo "$headers" | awk -v name="$name" '$1 == name { print $2 }')
    [ "$value" = "${field##*:}" ] || fail "$exe's header gives $name $value, not ${field##*:}"
done
echo "windows imports: $(echo "$dlls" | wc -w) DLLs and $(echo "$functions" | wc -l) functions, all in Windows 7 SP1"
