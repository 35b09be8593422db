#!/usr/bin/env bash
# Runs Wrenfold for real under Xvfb with a tray host: the first launch opens the
# drawer by itself (as root too, with nothing set for the sandbox), a second launch
# exits at once, and the tray menu quits the app. Without any display it says so and
# ends instead of aborting.
# Usage: app_e2e.sh <path to wrenfold> [screenshot.png]
set -euo pipefail

app=$1
shot=${2:-}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A free display number.
for n in $(seq 90 140); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

xcompmgr >/dev/null 2>&1 & pids+=($!)
trayer --edge bottom --align left --widthtype pixel --width 120 --height 28 --transparent false >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb WRENFOLD_LANG=en
unset QTWEBENGINE_DISABLE_SANDBOX QT_LOGGING_RULES

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" >"$work/nodisplay.log" 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "without a display the app ended with $status, not 1"
grep -q '^wrenfold: no graphical session: ' "$work/nodisplay.log" || fail "no plain line about the missing display"

"$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

# The drawer opens 0.8 s after the first launch; give a loaded machine time.
opened=""
for _ in $(seq 150); do
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "the app ended early"; }
  if grep -q 'introShown=true' "$XDG_CONFIG_HOME/wrenfold/wrenfold.conf" 2>/dev/null; then
    opened=yes; break
  fi
  sleep 0.1
done
[[ -n $opened ]] || fail "introShown was never recorded"
sleep 2.5
# Root gets one line about the sandbox; nobody gets the engine's start-up chatter.
if [[ $(id -u) -eq 0 ]]; then
  grep -q "running as root: the web engine's sandbox is off" "$work/app.log" || fail "no note about the sandbox as root"
fi
if grep -E 'qt\.webenginecontext' "$work/app.log"; then fail "start-up chatter"; fi

# A second instance leaves at once with status 0.
start=$(date +%s)
timeout 20 "$app" >/dev/null 2>&1 || fail "the second instance did not exit 0"
(( $(date +%s) - start < 15 )) || fail "the second instance took too long"
kill -0 "$app_pid" 2>/dev/null || fail "the first instance died"

[[ -n $shot ]] && import -window root "$shot"

# The open drawer takes clicks on the card, while its clear margin lets them through. The drawer
# is found by what it shows: its window's box reaches past the screen and inwards, never shown;
# with the compositor running, its X shape is the drawer's frame.
read -r dx dy dw dh < <(for id in $(xwininfo -root -tree | awk '/"wrenfold": \("wrenfold"/ { print $1 }'); do
  xwininfo -shape -id "$id" | awk '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Map State:/ { viewable = ($3 == "IsViewable") }
    /Window shape extents:/ { split($4, g, /[x+-]/); w = g[1]; h = g[2]; ox = g[3]; oy = g[4]; shaped = 1 }
    END { if (viewable && shaped && w > 300 && h > 400) print x + ox, y + oy, w, h }'
done | head -1)
window_at() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }
[[ $(window_at $((dx + dw - 3)) $((dy + 3))) != "$(window_at $((dx + dw / 2)) $((dy + dh / 2)))" ]] \
  || fail "the drawer's clear margin takes clicks like its card"

conf=$XDG_CONFIG_HOME/wrenfold/wrenfold.conf

# The tray icon sits at the start of trayer's panel (bottom left, clear of the drawer).
panel=$(xdotool search --name '^panel$' 2>/dev/null | head -1 || true)
[[ -n $panel ]] || fail "no tray host window"
eval "$(xdotool getwindowgeometry --shell "$panel")"
open_menu() {
  xdotool mousemove $((X + 12)) $((Y + HEIGHT / 2)) click 1
  sleep 1.5
}

# Screen Edge is the sixth item with nothing loaded; its second entry is Left.
open_menu
[[ -n $shot ]] && import -window root "${shot%.png}-menu.png"
xdotool key Down Down Down Down Down Down Right Down Return
for _ in $(seq 50); do grep -q '^edge=left' "$conf" 2>/dev/null && break; sleep 0.1; done
grep -q '^edge=left' "$conf" || fail "picking Screen Edge > Left did not move the drawer"

# Quit is the last item.
open_menu
xdotool key Up Return
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then fail "Quit from the tray menu did not end the app"; fi
wait "$app_pid" || fail "the app did not exit cleanly"
echo "ok"
