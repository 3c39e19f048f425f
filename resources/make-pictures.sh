#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the screens' background pictures and the hand cursor from their sources in src/.
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and the DejaVu fonts (fonts-dejavu-core).
# Run it from anywhere after changing a source; the results are kept beside this script.
#
# Notes for editing the sources:
# - every filter sets color-interpolation-filters="sRGB"; in the default linearRGB the dark
#   blues come out in visible bands;
# - shadows are built from feGaussianBlur, feOffset and feFlood, because librsvg 2.54 draws
#   nothing for an element filtered with feDropShadow;
# - icons are separate files in src/icons/, placed with <image href="icons/...">;
# - on the main menu every icon with its caption stays inside its hot zone
#   (Ventas 72-209 x 224-377, Clientes 248-377 x 208-377, Articulos 416-569 x 216-377,
#   Back-Up 608-761 x 208-361), and the spots of the Informes and Salir buttons (600,552 and
#   696,552, 81 x 25 each) stay plain.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "make-pictures: $tool is missing" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Renders src/<name>.svg at the given size into the given JPEG.
render() {
    rsvg-convert --width "$2" --height "$3" --background-color '#050f2e' \
        --output "$tmp/$1.png" "src/$1.svg"
    # 4:4:4 sampling keeps the thin coloured lines and the lettering sharp.
    convert "$tmp/$1.png" -alpha remove -alpha off -strip \
        -sampling-factor 1x1 -quality "$5" "$4"
    echo "$4 ${2}x${3}"
}

# picture name, width, height: each src/<name>.svg becomes <name>.jpg at its design size and
# large/<name>.jpg at three times that size, from which a scaled screen takes its pixels.
mkdir -p large
while read -r name width height; do
    render "$name" "$width" "$height" "$name.jpg" 92
    render "$name" $((width * 3)) $((height * 3)) "large/$name.jpg" 88
done <<LIST
splash 500 300
inicio 800 600
clientes 633 500
articulos 633 500
traecliente 433 300
ventas 800 600
saldos 800 600
historial 800 600
informes 800 600
LIST

# The cursor is pixel art: an indexed PNG with one fully transparent colour.
convert src/hand.xpm -strip -define png:exclude-chunks=date,time PNG8:hand.png
echo "hand.png 32x32"
