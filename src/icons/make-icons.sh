#!/bin/sh
# Makes varnhelm.ico, the Windows program's icon, from the two sources of the
# picture: the 32 x 32 16-colour varnhelm.xpm as it is, and varnhelm.svg in
# full colour at every size Windows asks for, from 100 % to 200 % and in
# Explorer's views, so that none is drawn from another size. Run it after changing either source,
# and commit the result. Needs librsvg2-bin and imagemagick.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes="16 20 24 32 40 48 64 256"
pngs=""
for size in $sizes; do
    rsvg-convert -w $size -h $size varnhelm.svg -o "$work/$size.png"
    pngs="$pngs $work/$size.png"
done
# shellcheck disable=SC2086
convert varnhelm.xpm -colors 16 $pngs varnhelm.ico
