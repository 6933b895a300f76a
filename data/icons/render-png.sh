#!/bin/sh
# Renders the PNG sizes of the icons from their SVG sources (needs rsvg-convert, Debian
# package librsvg2-bin). The PNGs are kept in the repository so that building the program
# needs no SVG renderer; run this after changing an SVG and commit the result.
set -eu
cd "$(dirname "$0")/hicolor"
render() {  # render CONTEXT NAME SIZES...
  context=$1 name=$2
  shift 2
  for size in "$@"; do
    mkdir -p "${size}x${size}/$context"
    rsvg-convert -w "$size" -h "$size" "scalable/$context/$name.svg" -o "${size}x${size}/$context/$name.png"
  done
}
render apps trawler 16 22 24 32 48 64 128 256
render mimetypes application-x-trawler-results 16 22 24 32 48 64
render mimetypes application-x-trawler-old-results 16 22 24 32 48 64
