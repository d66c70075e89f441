#!/usr/bin/env bash
# The Debian package on a clean Debian 12: builds it with CPack, installs it with apt into a fresh
# root made by mmdebstrap (its dependencies fetched from Debian's mirror, as a player's apt would),
# and there, as a plain user without the build tree, runs `escape --version`, `escape screenshot`
# and the window from the menu entry's command for a few frames on a virtual display; then purges
# the package and checks that nothing of it is left but the player's saves.
#   tests/packaging/debian_clean_root.sh BUILD_DIR PNG_COMPARE [MIRROR]
# The base root (minbase) and the downloaded packages are kept in BUILD_DIR/packaging/debian-12/,
# so a rerun fetches only the mirror's lists. Needs root (chroot); exits 77 (skipped) otherwise.
# Tests (tests/packaging).
set -uo pipefail
build=$(cd "${1:?usage: debian_clean_root.sh BUILD_DIR PNG_COMPARE [MIRROR]}" && pwd)
compare=${2:?usage: debian_clean_root.sh BUILD_DIR PNG_COMPARE [MIRROR]}
mirror=${3:-http://deb.debian.org/debian}
[[ $(id -u) -eq 0 ]] || { echo "needs root, to chroot into the clean system: skipped"; exit 77; }
for tool in mmdebstrap cpack unshare Xvfb; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash tools/deps.sh package)"; exit 1; }
done

cache=$build/packaging/debian-12
work=$(mktemp -d)
root=$work/root
failures=0
# The root goes in any case (a few hundred MB); after a failure the player's files and the logs stay.
cleanup() {
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null
    [[ -d $root/tmp/player ]] && mv "$root/tmp/player" "$work/player"
    rm -rf --one-file-system "$root"  # its mounts live only in the run's own namespace
    [[ $failures -eq 0 ]] && rm -rf "$work" || echo "files kept in $work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
die() { fail "$*"; exit 1; }
step() { echo "== $* ($(date +%s.%N | cut -c1-14))"; }

# --- the package, and a clean root ---------------------------------------------------------------
step "cpack -G DEB"
cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    die "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/package/escape_*.deb 2>/dev/null | head -n 1)
[[ -f $deb ]] || die "cpack made no package: $(ls "$work/package")"

mkdir -p "$cache/archives/partial"
if [[ ! -s $cache/base.tar ]]; then
    step "mmdebstrap (a new base root, kept in $cache)"
    mmdebstrap --variant=minbase --mode=root --format=tar bookworm "$cache/base.tar.part" "$mirror" >"$work/mmdebstrap.log" 2>&1 ||
        die "mmdebstrap could not make a Debian 12 root from $mirror: $(tail -5 "$work/mmdebstrap.log")"
    mv "$cache/base.tar.part" "$cache/base.tar"
fi
step "unpack the base root"
mkdir -p "$root" && tar -xf "$cache/base.tar" -C "$root" || die "cannot unpack $cache/base.tar"
cp "$deb" "$root/tmp/escape.deb"

# A virtual display outside the root; its socket is shown inside.
Xvfb -displayfd 3 -screen 0 1000x1400x24 -nolisten tcp 3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do [[ -s $work/xvfb.display ]] && break; sleep 0.05; done
display=$(head -n 1 "$work/xvfb.display")
[[ -n $display ]] || die "Xvfb did not start: $(cat "$work/xvfb.log")"

# The script run inside the root, in a mount namespace of its own so that its mounts go with it.
cat >"$root/tmp/inside.sh" <<'INSIDE'
set -uo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
log() { echo "== $* ($(date +%s.%N | cut -c1-14))"; }
# Every path of the system, but the kernel's, the scratch folders and apt's and dpkg's own records.
snapshot() {
    find / -xdev \( -path /proc -o -path /dev -o -path /sys -o -path /tmp -o -path /run -o -path /var/cache/apt \
        -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/log -o -path /var/cache/debconf \
        -o -path /var/cache/ldconfig \) -prune -o -printf '%p %y %s\n' | LC_ALL=C sort >"$1"
}
as_player() { runuser -u player -- env -i HOME=/home/player PATH=/usr/local/bin:/usr/bin:/bin \
                  DISPLAY=":$DISPLAY_NUMBER" LANG=C.UTF-8 "$@"; }
log "apt-get update"
apt-get update -qq || { echo "FAIL: apt-get update from the mirror failed"; exit 1; }
useradd -m -s /bin/sh player
log "apt-get install ./escape.deb"
apt-get install -y -qq --no-install-recommends /tmp/escape.deb >/tmp/install.log 2>&1 ||
    { echo "FAIL: the package did not install: $(tail -20 /tmp/install.log)"; exit 1; }
dpkg-query -L escape | while read -r path; do [ -d "$path" ] || echo "$path"; done >/tmp/files
apt-get purge -y -qq escape >/tmp/purge.log 2>&1 || { echo "FAIL: the first purge failed"; exit 1; }
while read -r path; do [ ! -e "$path" ] || echo "FAIL: the first purge left $path"; done </tmp/files
snapshot /tmp/before
log "install again and play as player"
apt-get install -y -qq --no-install-recommends /tmp/escape.deb >/tmp/install2.log 2>&1 ||
    { echo "FAIL: the package did not install again: $(tail -20 /tmp/install2.log)"; exit 1; }
command -v escape >/dev/null || echo "FAIL: no escape on PATH"

as_player escape --version >/tmp/version.out 2>&1 || echo "FAIL: escape --version: $(cat /tmp/version.out)"
(cd /tmp && as_player escape screenshot /tmp/player/shot.png) >/tmp/shot.out 2>&1 ||
    echo "FAIL: escape screenshot: $(cat /tmp/shot.out)"
# A bare chroot has no /proc: the game finds its content from the PATH that ran it.
umount /proc && [ ! -e /proc/self ] || echo "FAIL: /proc could not be unmounted"
(cd /tmp && runuser -u player -- env -i HOME=/home/player PATH=/usr/bin:/bin escape screenshot /tmp/player/shot-without-proc.png) \
    >/tmp/shot-without-proc.out 2>&1 || echo "FAIL: escape screenshot without /proc: $(cat /tmp/shot-without-proc.out)"
mount -t proc proc /proc

# The menu entry's command, as a desktop would run it (field codes dropped), with a short script
# and the window at the console's canvas size, so that its picture can be compared.
entry=/usr/share/applications/com.example.escape.desktop
command=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ *%[fFuUdDnNickvm]//g')
[ -n "$command" ] || echo "FAIL: $entry has no Exec line"
cat >/tmp/player/frames.txt <<SCRIPT
wait 3
scene
screenshot /tmp/player/window.png
tap NewGame
wait 5.1
scene
quit
SCRIPT
# shellcheck disable=SC2086
(cd /tmp && timeout 60 runuser -u player -- env -i HOME=/home/player PATH=/usr/bin:/bin DISPLAY=":$DISPLAY_NUMBER" \
    LANG=C.UTF-8 $command --size 720x1280 --script /tmp/player/frames.txt) >/tmp/player/window.out 2>/tmp/player/window.err ||
    echo "FAIL: [$command] in the window exited $?: $(cat /tmp/player/window.err)"
[ -s /home/player/.local/share/escape/progress.sav ] || echo "FAIL: the window saved no progress.sav under ~/.local/share/escape"

log "purge"
dpkg-query -L escape | while read -r path; do [ -d "$path" ] || echo "$path"; done >/tmp/files
apt-get purge -y -qq escape >/tmp/purge2.log 2>&1 || echo "FAIL: apt-get purge failed: $(cat /tmp/purge2.log)"
[ "$(dpkg-query -W -f='${Status}' escape 2>/dev/null)" = "" ] ||
    echo "FAIL: dpkg still knows escape: $(dpkg-query -W -f='${Status}' escape)"
while read -r path; do [ ! -e "$path" ] || echo "FAIL: the purge left $path"; done </tmp/files
for record in /var/lib/dpkg/info/escape.*; do [ ! -e "$record" ] || echo "FAIL: dpkg kept $record"; done
snapshot /tmp/after
# What the game left outside its own files: only the player's saves may differ.
LC_ALL=C comm -3 /tmp/before /tmp/after | sed 's/^\t/+ /; t; s/^/- /' >/tmp/left
# The player's own: the saves, and the settings folder of the sound library the window opened.
grep -v -e '^+ /home/player/.local \|^+ /home/player/.local/share \|^+ /home/player/.local/share/escape[ /]' \
    -e '^+ /home/player/.config \|^+ /home/player/.config/pulse[ /]' /tmp/left | sed 's/^/FAIL: left behind: /'
log "done"
INSIDE
mkdir -p "$root/tmp/player" && chmod 1777 "$root/tmp/player"

step "in the clean root"
unshare --mount --propagation private bash -c '
    set -e
    root=$1
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mkdir -p "$root/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    mount --bind "$2" "$root/var/cache/apt/archives"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    DISPLAY_NUMBER=$3 chroot "$root" /bin/bash /tmp/inside.sh
' inside "$root" "$cache/archives" "$display" >"$work/inside.log" 2>&1
status=$?
cat "$work/inside.log"
[[ $status -eq 0 ]] || fail "the run inside the root stopped with status $status"
grep -q '^FAIL' "$work/inside.log" && failures=$((failures + $(grep -c '^FAIL' "$work/inside.log")))

# What the player saw, read from outside.
[[ $(cat "$root/tmp/version.out" 2>/dev/null) == "escape $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ]] ||
    fail "escape --version said: $(cat "$root/tmp/version.out" 2>/dev/null)"
"$build/escape" screenshot "$work/reference.png" >/dev/null 2>&1 || fail "the build's own screenshot failed"
"$compare" same "$root/tmp/player/shot.png" "$work/reference.png" || fail "the installed screenshot is not the build's title"
"$compare" same "$root/tmp/player/shot-without-proc.png" "$work/reference.png" || fail "the screenshot without /proc is not the title"
# The window three seconds in, as the console draws the same moment.
printf 'wait 3\nscreenshot %s\n' "$work/window-reference.png" | "$build/escape" console >/dev/null 2>&1 ||
    fail "no reference picture from the build's console"
"$compare" same "$root/tmp/player/window.png" "$work/window-reference.png" || fail "the installed window did not show the title"
[[ $(cat "$root/tmp/player/window.out" 2>/dev/null) == $'TitleScene\nGameScene' ]] ||
    fail "the window played: $(cat "$root/tmp/player/window.out" 2>/dev/null)"

if [[ $failures -eq 0 ]]; then echo "the package on a clean Debian 12: all good"; else echo "$failures failures"; exit 1; fi
