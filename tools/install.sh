#!/usr/bin/env bash
# Builds the game's Debian package and installs it, so that Escape is among the desktop's games
# and `escape` starts it from any terminal (`apt-get purge escape` takes it away again; your saves
# in ~/.local/share/escape stay). It builds in build-package/, only what the package holds.
# Usage: tools/install.sh   (as root, or a user who may sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh build desktop package
cmake -S . -B build-package -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DESCAPE_BENCHMARKS=OFF >/dev/null
cmake --build build-package -j "$(nproc)" --target escape escape_icons
(cd build-package && rm -f escape_*.deb && cpack -G DEB >/dev/null)
package=$(ls "$PWD"/build-package/escape_*.deb)
echo "Installing $package"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall "$package"
echo "Installed: Escape is in the menu's games, or type: escape"
