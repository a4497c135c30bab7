#!/bin/bash
# One Wine prefix, X server and window manager for all the Windows tests of a
# run: made once (it takes seconds), used by every Windows test, and taken
# down afterwards, also when the run is cut short.
#
#   wine_session.sh start DIR        make DIR/prefix, start Xvfb, openbox, wineserver
#   wine_session.sh put DIR FILE...  copy programs and files where the session can use them
#   wine_session.sh run DIR NAME...  run the program NAME put there, with arguments
#   wine_session.sh dpi DIR N        set the display's dpi (LogPixels) to N
#   wine_session.sh stop DIR         end everything started and remove DIR
#
# Started as root, everything Wine runs as the unprivileged user "nobody":
# Wine keeps the read-only attribute as a mode bit, which root would ignore.
set -eu
action=$1
dir=$2
shift 2

loader=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    else
        "$@"
    fi
}

in_session() {
    # shellcheck disable=SC1091
    . "$dir/session.env"
    as_user env WINEPREFIX="$dir/prefix" HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
        XDG_RUNTIME_DIR="$dir/home" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        LC_ALL=C.UTF-8 DISPLAY="$DISPLAY" "$@"
}

restart_server() {
    # wineserver -p fails while the server of the last command is still up.
    in_session "$wineserver" -k 2>/dev/null || true
    in_session "$wineserver" -w
    in_session "$wineserver" -p >/dev/null 2>&1 </dev/null
}

# The server keeps its socket in a folder of the system's temporary one,
# named after the prefix's device and inode.
remove_server_folder() {
    [ -d "$dir/prefix" ] || return 0
    local device inode folder
    device=$(stat -c %D "$dir/prefix")
    inode=$(printf '%x' "$(stat -c %i "$dir/prefix")")
    for folder in "${TMPDIR:-/tmp}"/wine-*/server-"$device-$inode"; do
        [ -d "$folder" ] || continue
        rm -rf "$folder"
        rmdir "$(dirname "$folder")" 2>/dev/null || true
    done
}

stop() {
    [ -d "$dir" ] || return 0
    if [ -f "$dir/session.env" ]; then
        in_session "$wineserver" -k 2>/dev/null || true
        in_session "$wineserver" -w 2>/dev/null || true
        # shellcheck disable=SC1091
        . "$dir/session.env"
        kill "$WATCHDOG_PID" "$OPENBOX_PID" "$XVFB_PID" 2>/dev/null || true
    fi
    remove_server_folder
    rm -rf "$dir"
}

# The servers started here outlive this script; any descriptor they inherit
# beyond the standard three (ctest's output pipe among them) would keep the
# test that started them from ever ending.
close_inherited_descriptors() {
    local fd
    for fd in /proc/$$/fd/*; do
        fd=${fd##*/}
        [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null || true
    done
}

case $action in
start)
    close_inherited_descriptors
    stop
    mkdir -p "$dir/home/.config" "$dir/bin"
    chmod 755 "$dir"
    [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$dir"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 </dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    display=":$(cat "$dir/display")"
    DISPLAY=$display as_user env HOME="$dir/home" openbox >/dev/null 2>&1 </dev/null &
    openbox=$!
    # Takes the session down if ctest ends without running "stop" (a
    # timeout, Ctrl+C).
    ctest_pid=$PPID
    setsid sh -c "while kill -0 $ctest_pid 2>/dev/null; do sleep 2; done; '$0' stop '$dir'" \
        >/dev/null 2>&1 </dev/null &
    watchdog=$!
    cat >"$dir/session.env" <<ENV
DISPLAY=$display
XVFB_PID=$xvfb
OPENBOX_PID=$openbox
WATCHDOG_PID=$watchdog
ENV
    as_user mkdir "$dir/prefix"
    # A server that stays up for the whole run: without it, Wine's helpers
    # hold each program's output open for seconds after it ends.
    in_session "$wineserver" -p >/dev/null 2>&1 </dev/null
    in_session "$loader" wineboot -i >/dev/null 2>&1 </dev/null
    # A new prefix does not see the fonts of Debian's fonts-wine; without
    # them "MS Sans Serif" silently becomes another face.
    as_user cp /usr/share/wine/fonts/* "$dir/prefix/drive_c/windows/Fonts/"
    # The faces a Windows system draws other scripts in, linked to Tahoma as
    # Windows links its own: Wine's Tahoma has no Greek, and Wine no CJK face.
    as_user cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
        /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$dir/prefix/drive_c/windows/Fonts/"
    in_session "$loader" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei\0DejaVuSans.ttf,DejaVu Sans' /f \
        >/dev/null 2>&1 </dev/null
    # Wine's Uniscribe, which an edit box draws through, looks for Windows'
    # own CJK faces by name.
    for face in "MS UI Gothic" "MS Gothic" "Meiryo" "Yu Gothic" "SimSun" "Microsoft YaHei" "PMingLiU" \
        "Microsoft JhengHei" "Gulim" "Malgun Gothic"; do
        in_session "$loader" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
            /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1 </dev/null
    done
    restart_server
    ;;
put)
    for file in "$@"; do
        cp "$file" "$dir/bin/"
        chmod 755 "$dir/bin/$(basename "$file")"
    done
    ;;
run)
    # The program's output goes through a file: a helper Wine starts on the
    # way (and keeps for the session) would hold a pipe open for good.
    close_inherited_descriptors
    program=$1
    shift
    cd "$dir/bin"
    output=$(mktemp "$dir/output.XXXXXX")
    status=0
    in_session "$loader" "$dir/bin/$program" "$@" >"$output" 2>&1 </dev/null || status=$?
    # Running as "nobody", Wine may not read the root of the file system.
    grep -v 'FS volume label and serial are not available' "$output" || true
    rm -f "$output"
    exit "$status"
    ;;
dpi)
    in_session "$loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    restart_server
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|run|dpi|stop DIR ..." >&2
    exit 2
    ;;
esac
