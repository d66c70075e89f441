#!/usr/bin/env bash
# Builds the game and starts it: `escape play` (a window) by default, or any escape command given.
# Usage: tools/play.sh [play|console|screenshot ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh build desktop
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target escape
exec ./build/escape "$@"
