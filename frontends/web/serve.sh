#!/usr/bin/env bash
# Builds the web game (only what changed) and serves it, printing the address to open.
# Front end (frontends/web).
#
#   frontends/web/serve.sh [--lan] [PORT] [OUTDIR]     (defaults: 8080, build-web/site; any order)
#
# With --lan, phones on the same network can open it too; the address to type on the phone is
# printed. (Browsers install the game and keep it offline only from https or localhost.)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
usage="usage: serve.sh [--lan] [PORT] [OUTDIR]   (any order; defaults: 8080, build-web/site)"
lan=()
port=""
out=""
for arg in "$@"; do
    case "$arg" in
        -h|--help)
            echo "$usage"
            echo "Builds the web game (only what changed) into OUTDIR and serves it at http://localhost:PORT/."
            echo "  --lan   let phones on the same network open it too (prints the address to type there)"
            exit 0 ;;
        --lan) lan=(--lan) ;;
        -*) echo "serve.sh: unknown option '$arg' ($usage)" >&2; exit 2 ;;
        *[!0-9]*)
            [ -z "$out" ] || { echo "serve.sh: one OUTDIR only, not '$out' and '$arg' ($usage)" >&2; exit 2; }
            out="$arg" ;;
        *)
            [ -z "$port" ] || { echo "serve.sh: one PORT only, not '$port' and '$arg' ($usage)" >&2; exit 2; }
            port="$arg" ;;
    esac
done
port="${port:-8080}"
out="${out:-$root/build-web/site}"

python="$(command -v /usr/bin/python3 || command -v python3)"
# A busy port is worth knowing before the build, not after it.
"$python" "$here/serve.py" --check --port "$port" "${lan[@]}"
bash "$root/tools/deps.sh" webbuild
"$here/build.sh" "$out"
exec "$python" "$here/serve.py" --port "$port" --directory "$out" "${lan[@]}"
