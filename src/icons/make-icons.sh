#!/bin/sh
# Makes varnhelm.ico, the Windows program's icon, from the two sources of the
# picture: the 32 x 32 16-colour varnhelm.xpm as it is, and varnhelm.svg for
# the sizes Explorer asks for beside it. Run it after changing either source,
# and commit the result. Needs librsvg2-bin and imagemagick.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 48 256; do
    rsvg-convert -w $size -h $size varnhelm.svg -o "$work/$size.png"
done
convert varnhelm.xpm -colors 16 "$work/16.png" "$work/48.png" "$work/256.png" varnhelm.ico
