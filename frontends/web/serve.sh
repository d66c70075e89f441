#!/usr/bin/env bash
# Builds the web game (only what changed) and serves it, printing the address to open.
# Front end (frontends/web).
#
#   frontends/web/serve.sh [--lan] [PORT] [OUTDIR]     (defaults: 8080, build-web/site)
#
# With --lan, phones on the same network can open it too; the address to type on the phone is
# printed. (Browsers install the game and keep it offline only from https or localhost.)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
lan=()
if [ "${1:-}" = "--lan" ]; then
    lan=(--lan)
    shift
fi
port="${1:-8080}"
out="${2:-$root/build-web/site}"
case "$port" in
    ''|*[!0-9]*) echo "serve.sh: the port must be a number, not '$port' (usage: serve.sh [--lan] [PORT] [OUTDIR])" >&2; exit 2 ;;
esac

bash "$root/tools/deps.sh" webbuild
"$here/build.sh" "$out"
python="$(command -v /usr/bin/python3 || command -v python3)"
exec "$python" "$here/serve.py" --port "$port" --directory "$out" "${lan[@]}"
