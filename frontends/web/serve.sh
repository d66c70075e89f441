#!/usr/bin/env bash
# Builds the web game (only what changed) and serves it on localhost, printing the address.
# Front end (frontends/web).
#
#   frontends/web/serve.sh [PORT] [OUTDIR]     (defaults: 8080, build-web/site)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
port="${1:-8080}"
out="${2:-$root/build-web/site}"

bash "$root/tools/deps.sh" webbuild
"$here/build.sh" "$out"
python="$(command -v /usr/bin/python3 || command -v python3)"
exec "$python" "$here/serve.py" --port "$port" --directory "$out"
