#!/usr/bin/env bash
# Builds the web game and runs the test of its words (keyboard play, the screen reader's tree, the
# axe-core scan) in headless Chromium, then Lighthouse's accessibility score, which must be 100.
# Browser test (tests/web).
#
#   tests/web/a11y_run.sh [BUILD_DIR]     (default: build-web; the page goes to BUILD_DIR/site)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build-web}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

"$root/frontends/web/build.sh" --test-hooks "$build/site" >/dev/null
if [ ! -d "$root/frontends/web/node_modules/@axe-core/playwright" ] || [ ! -d "$root/frontends/web/node_modules/lighthouse" ]; then
    (cd "$root/frontends/web" && npm ci --no-audit --no-fund)
fi
ESCAPE_WEB_SITE="$build/site" ESCAPE_WEB_SHOTS="$build/shots" \
    node --test "$root/tests/web/a11y_test.mjs"
node "$root/frontends/web/lighthouse.mjs" "$build/site"
