#!/usr/bin/env bash
# Checks a newcomer's first run: on a fresh Debian bookworm root (debootstrap minbase
# plus git), as root, with no display, `bash scripts/run.sh` must leave Wrenfold running
# on a virtual display within 30 s of its build, with the drawer's tab on screen.
# Slow (it installs the packages and builds the app from nothing), so it is run by hand,
# not by the test suite. It checks the committed HEAD of this checkout.
#
# Needs root, debootstrap, Debian's mirror, and x11-utils and imagemagick here.
# Usage: bash scripts/check-first-run.sh [screenshot.png]
#   FIRSTRUN_BASE=<dir>   copy this minbase root (debootstrap --variant=minbase --include=git
#                         bookworm <dir>) instead of making one; it stays untouched
#   DEBIAN_MIRROR=<url>   the mirror for debootstrap (default deb.debian.org)
#   CMAKE_BUILD_PARALLEL_LEVEL is handed to the build inside
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
shot=${1:-}
[[ $(id -u) -eq 0 ]] || { echo "run as root (debootstrap, chroot)" >&2; exit 2; }

work=$(mktemp -d /var/tmp/wrenfold-firstrun.XXXXXX)
root=$work/root
inside=""
cleanup() {
  # The app and everything else inside live in their own PID namespace: killing its
  # first process (unshare's child; unshare itself ignores SIGTERM while it waits) ends
  # them all, and the mounts go with the namespace.
  if [[ -n $inside ]]; then
    first=$(pgrep -P "$inside" || true)
    if [[ -n $first ]]; then kill -KILL "$first" 2>/dev/null || true; fi
    wait "$inside" 2>/dev/null || true
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -f $work/run.log ]] && tail -n 30 "$work/run.log" >&2; exit 1; }
say() { echo "[$(date +%T)] $*"; }

if [[ -n ${FIRSTRUN_BASE:-} ]]; then
  say "copying the fresh root from $FIRSTRUN_BASE"
  cp -a "$FIRSTRUN_BASE" "$root"
else
  say "making a fresh bookworm root (minbase + git)"
  debootstrap --variant=minbase --include=git bookworm "$root" "${DEBIAN_MIRROR:-http://deb.debian.org/debian}" \
    >"$work/debootstrap.log" 2>&1 || { tail -n 20 "$work/debootstrap.log" >&2; fail "debootstrap failed"; }
fi
[[ -x $root/usr/bin/git ]] || fail "the fresh root has no git"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone --quiet --no-local "$repo" "$root/root/wrenfold"

before=$(du -sm "$root" | cut -f1)
say "bash scripts/run.sh, as root, with no display"
start=$(date +%s)
unshare --mount --propagation private --pid --fork --kill-child bash -c '
  set -e
  r=$1
  mount -t proc proc "$r/proc"
  mount -t sysfs sys "$r/sys"
  mount --rbind /dev "$r/dev"
  mount -t tmpfs -o mode=1777 shm "$r/dev/shm"
  exec chroot "$r" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${2:+CMAKE_BUILD_PARALLEL_LEVEL=$2} \
    bash -c "cd /root/wrenfold && exec bash scripts/run.sh"
' _ "$root" "${CMAKE_BUILD_PARALLEL_LEVEL:-}" >"$work/run.log" 2>&1 &
inside=$!

# run.sh names the virtual display once the build is done and the app starts.
display=""
while [[ -z $display ]]; do
  kill -0 "$inside" 2>/dev/null || fail "run.sh ended before starting Wrenfold"
  display=$(sed -n 's/^no graphical session: .* virtual display \(:[0-9]*\) .*/\1/p' "$work/run.log")
  sleep 2
done
built=$(date +%s)
say "built and started in $((built - start)) s, on virtual display $display"
export DISPLAY=$display

# The drawer window (a first launch also opens it 0.8 s after start-up).
window=""
while [[ -z $window ]]; do
  (($(date +%s) - built <= 30)) || fail "no Wrenfold window 30 s after the build"
  kill -0 "$inside" 2>/dev/null || fail "Wrenfold ended"
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"wrenfold": \("wrenfold"/ { print $1; exit }')
  sleep 1
done
say "window $window after $(($(date +%s) - built)) s"
sleep 5
kill -0 "$inside" 2>/dev/null || fail "Wrenfold did not stay up"

out=${shot:-$work/first-run.png}
import -window root "$out"
# The tab sits on the drawer window's side away from the screen edge, clear of the card;
# without a compositor the rest of that strip is black.
read -r dx dy dh < <(xwininfo -root -tree | awk '/"wrenfold": \("wrenfold"/ {
  split($5, g, /[x+]/); if (g[1] > 300 && g[2] > 400) print g[3], g[4], g[2] }' | head -1)
[[ -n ${dh:-} ]] || fail "no drawer window"
lit=$(convert "$out" -crop "40x$dh+$dx+$dy" -format '%[fx:mean]' info:)
awk -v m="$lit" 'BEGIN { exit !(m > 0.005) }' || fail "no tab in the drawer's outer strip (mean $lit)"
grep -q 'running as root: the web engine' "$work/run.log" || fail "no note about the sandbox as root"
if grep -qE 'qt.webenginecontext:|XDG_RUNTIME_DIR not set' "$work/run.log"; then
  fail "start-up chatter in the output"
fi
say "disk: $(($(du -sm "$root" | cut -f1) - before)) MB more, $(du -sm "$root/root/wrenfold/build" | cut -f1) MB of it the build"
say "ok: Wrenfold runs on $display${shot:+, screenshot in $shot}"
