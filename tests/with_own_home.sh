#!/bin/sh
# Runs a command with a home, settings and runtime folder of its own, removed
# afterwards: what the real program or its dialog remembers (Qt's recent
# places in QtProject.conf, say) must never land in the user's own.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime"
chmod 700 "$home/runtime"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime "$@"
