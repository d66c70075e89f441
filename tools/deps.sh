#!/usr/bin/env bash
# Installs the Debian 12 packages a build needs, when they are missing.
# Usage: tools/deps.sh GROUP...   groups: build, desktop, webbuild (to build the web game), web (and test it),
# fuzz (clang and its libFuzzer, for tools/fuzz.sh), package (the Debian package and its tests)
# (fluidsynth and musescore-general-soundfont-small play the sounds' scores, lame encodes them and
# ffmpeg measures them: the tests make them again and measure them; brotli and rsvg-convert write the
# web build's compressed copies and icons, rsvg-convert the desktop's icons too; dpkg-dev's
# dpkg-shlibdeps works out the package's dependencies, the two validators check its menu entry and
# metainfo, and mmdebstrap makes the clean Debian root it is tried on.)
# As root it runs apt-get; otherwise it names the missing packages and stops.
set -euo pipefail

declare -A groups=(
  [build]="cmake g++ make pkg-config python3 python3-fonttools fonts-dejavu-core lame fluidsynth musescore-general-soundfont-small ffmpeg googletest libgtest-dev libbenchmark-dev rapidjson-dev"
  [desktop]="libsdl2-dev libsdl2-mixer-dev librsvg2-dev libcairo2-dev librsvg2-bin xvfb xdotool"
  [webbuild]="emscripten make python3 gzip brotli librsvg2-bin"
  [web]="emscripten make python3 gzip brotli librsvg2-bin chromium nodejs npm"
  [fuzz]="clang libclang-rt-14-dev"
  [package]="dpkg-dev desktop-file-utils appstream mmdebstrap"
)

wanted=()
for group in "$@"; do
  [ -n "${groups[$group]+x}" ] || { echo "deps.sh: unknown group $group" >&2; exit 2; }
  # shellcheck disable=SC2206
  wanted+=(${groups[$group]})
done

missing=()
for pkg in "${wanted[@]}"; do
  # Node.js may come from elsewhere than Debian (with npm inside it): a working command will do.
  case "$pkg" in nodejs|npm) command -v "${pkg/nodejs/node}" >/dev/null && continue ;; esac
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || echo "deps.sh: apt-get update failed; trying the install anyway" >&2
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
