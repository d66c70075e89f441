#!/usr/bin/env bash
# Draws every view, the bonus stage, the title and the hint pages as the player sees them, one PNG
# each, and an overview sheet of them all. Content tooling (tools/).
#
#   tools/contact_sheet.sh [OUTDIR]         (default: build/contact-sheet; not committed)
#   tools/contact_sheet.sh --phone [OUTDIR] each screen as a phone 390 points wide shows it
#                                           (default: build/contact-sheet-phone)
#   tools/contact_sheet.sh --docs           also refresh the small overview in docs/contact_sheet.png
set -euo pipefail
cd "$(dirname "$0")/.."

out=
docs=0
phone=()
for arg in "$@"; do
  case "$arg" in
    --docs) docs=1 ;;
    --phone) phone=(--phone) ;;
    *) out="$arg" ;;
  esac
done
if [ -z "$out" ]; then
  out=build/contact-sheet${phone:+-phone}
fi

bash tools/deps.sh build desktop
python3 tools/build_scenes.py
cmake -S . -B build >/dev/null
cmake --build build -j6 --target escape >/dev/null
build/escape contact-sheet "${phone[@]}" "$out"
echo "overview: $out/overview.png"
if [ "$docs" = 1 ]; then
  build/escape contact-sheet --thumb 100 build/contact-sheet-docs >/dev/null
  cp build/contact-sheet-docs/overview.png docs/contact_sheet.png
  echo "docs/contact_sheet.png refreshed"
fi
