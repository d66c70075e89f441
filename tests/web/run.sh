#!/usr/bin/env bash
# Builds the web game and runs the browser test in headless Chromium. Browser test (tests/web).
#
#   tests/web/run.sh [BUILD_DIR [TEST]]   (default: build-web; the page goes to BUILD_DIR/site;
#                                         TEST: browser_test.mjs, walkthrough_test.mjs, screens_test.mjs or
#                                         ads_test.mjs, which also builds BUILD_DIR/site-ads with
#                                         the test publisher of tests/web/ads_test.json)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build-web}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

"$root/frontends/web/build.sh" --test-hooks "$build/site"
if [ "${2:-}" = ads_test.mjs ]; then
    "$root/frontends/web/build.sh" --test-hooks --ads "$root/tests/web/ads_test.json" "$build/site-ads"
fi
if [ ! -d "$root/frontends/web/node_modules/playwright-core" ]; then
    (cd "$root/frontends/web" && npm ci --no-audit --no-fund)
fi
ESCAPE_WEB_SITE="$build/site" ESCAPE_WEB_ADS_SITE="$build/site-ads" ESCAPE_WEB_SHOTS="$build/shots" \
    node --test "$root/tests/web/${2:-browser_test.mjs}"
