#!/usr/bin/env bash
# Installs what Wrenfold needs to build and run, builds it and starts it.
# Without a graphical session it runs on a virtual display (Xvfb) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target wrenfold
app=./build/src/wrenfold

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} || -n ${QT_QPA_PLATFORM:-} ]]; then
  exec "$app"
fi

# Xvfb picks a free display number itself and writes it to descriptor 3. It runs in
# a session of its own, so Ctrl+C ends the app first and the trap then ends Xvfb.
numfile=$(mktemp)
setsid Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$numfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$numfile"' EXIT
for _ in $(seq 100); do [[ -s $numfile ]] && break; sleep 0.1; done
[[ -s $numfile ]] || { echo "no graphical session, and Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(<"$numfile")
echo "no graphical session: Wrenfold runs on virtual display $DISPLAY (Xvfb) until Ctrl+C"
echo "to look at it: DISPLAY=$DISPLAY import -window root wrenfold.png   (import is in imagemagick)"
"$app"
