#!/usr/bin/env bash
# The whole app's CPU share: the real binary under Xvfb, offline against the YouTube Music
# fixture page (tests/fixtures/offline.sh), every process of its tree counted (the web engine's
# too). Two cases, each a fresh start with fresh settings:
#   idle     a track loaded and paused, the drawer closed (the intro already seen);
#   playing  a long-titled track playing, the drawer open (the first launch opens it).
# Each case settles, then the tree's time on a CPU is read from /proc over the window (threads or
# processes that end within the window are not counted). The main process's figure includes the
# web engine's browser threads; its GUI thread is also shown alone.
# A case named with "-stopped" (idle-stopped, playing-stopped) starts the same way, then stops our
# process (SIGSTOP) for the window: no polls, no paints, what the web engine's own processes spend
# on the page by themselves. While a track plays, the engine's audio threads sometimes spin for as
# long as our process is stopped (about one run in three here): read the median of several runs.
#
#   bench/app_cpu.sh <path to wrenfold> [window seconds, default 40] [runs, default 3]
#                    [cases, default "idle playing"]
#
# The drawer's window is found by its class, so the binary must be named wrenfold (copies too), and
# judged open or closed by what its X shape shows.
# Needs root (offline.sh's namespaces), Xvfb and xwininfo. Prints each run, then the median of
# the runs beside its goal.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/../tests/fixtures

if [[ ${WF_APP_CPU_INSIDE:-} != 1 ]]; then
  app=$(realpath "${1:?usage: app_cpu.sh <path to wrenfold> [seconds] [runs]}")
  window=${2:-40}
  runs=${3:-3}
  cases=${4:-idle playing}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores"
  declare -A figures
  for ((run = 1; run <= runs; run++)); do
    for case in $cases; do
      root=$work/$case-$run
      mkdir -p "$root/music.youtube.com" "$root/lh3.googleusercontent.com"
      # The stock page and its scripts, with a track loaded on start; played in the playing case.
      sed "s|</body>|<script>var benchPlay = $([[ $case == playing* ]] && echo true || echo false);</script>\n<script src=\"/bench.js\"></script>\n</body>|" \
        "$fixtures/hosts/music.youtube.com/index.html" >"$root/music.youtube.com/index.html"
      cat >"$root/music.youtube.com/bench.js" <<'EOF'
document.addEventListener('DOMContentLoaded', function () {
    var report = function (what) { fetch('/__fixture/event', { method: 'POST', body: what }); };
    window.fixture.loadTrack({
        title: 'A long title that scrolls in the marquee of the card', artist: 'Artist', album: 'Album',
        duration: 1200, art: ['https://lh3.googleusercontent.com/cover=w120-h120']
    }).then(function () {
        var v = document.querySelector('video');
        v.loop = true;
        v.addEventListener('playing', function () { report('bench:playing'); }, { once: true });
        if (window.benchPlay) v.play();
        else report('bench:loaded');
    });
});
EOF
      python3 - "$root/lh3.googleusercontent.com/cover=w544-h544" <<'EOF'
import struct, sys, zlib
side = 544
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
rows = b''.join(b'\x00' + bytes(v for x in range(side) for v in (x * 255 // side, y * 255 // side, 160))
                for y in range(side))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0))
       + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
open(sys.argv[1], 'wb').write(png)
EOF
      out=$(WF_APP_CPU_INSIDE=1 bash "$fixtures/offline.sh" --root "$root" -- \
        bash "$0" "$app" "$window" "$case" "$work/$case-$run-home" 2>"$work/err")
      status=$?
      [[ $status -eq 77 ]] && { cat "$work/err" >&2; exit 77; }
      line=$(grep '^RESULT ' <<<"$out")
      if [[ $status -ne 0 || -z $line ]]; then
        echo "run $run, $case: failed" >&2
        grep -v '^FIXTURE GET' <<<"$out" >&2
        tail -20 "$work/err" >&2
        continue
      fi
      want=$([[ $case == playing* ]] && echo playing || echo loaded)
      grep -q "^FIXTURE bench:$want" <<<"$out" || { echo "run $run, $case: the page never reported $want" >&2; continue; }
      read -r _ share procs <<<"$line"
      echo "run $run, $case: whole app $share % of a core (by process, %: $procs)"
      figures[$case]+="$share "
    done
  done
  median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2); else print "-" }'; }
  echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
  for case in $cases; do
    case $case in
      idle) what="whole app, idle, drawer closed, page loaded" goal="(goal <= 0.3 % of a core)" ;;
      playing) what="whole app, playing, drawer open" goal="(goal <= 3 % of a core)" ;;
      idle-stopped) what="web engine alone (ours stopped), idle" goal="(the floor under the idle goal)" ;;
      playing-stopped) what="web engine alone (ours stopped), playing" goal="(the floor under the playing goal)" ;;
      *) what=$case goal="" ;;
    esac
    printf '%-44s %8s %s\n' "$what" "$(median "${figures[$case]:-}") %" "$goal"
  done
  exit 0
fi

# Inside the namespace, with the fixture server listening: one case.
app=$1 window=$2 case=$3 home=$4
settle=15
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT
fail() { echo "app_cpu: $*" >&2; exit 1; }

for n in $(seq 90 140); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

for var in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR; do
  mkdir -p "$home/$var" && chmod 700 "$home/$var"
  export "$var=$home/$var"
done
# Seen the intro: the drawer stays closed.
if [[ $case == idle* ]]; then
  mkdir -p "$XDG_CONFIG_HOME/wrenfold"
  printf '[General]\nintroShown=true\n' >"$XDG_CONFIG_HOME/wrenfold/wrenfold.conf"
fi
export QT_QPA_PLATFORM=xcb WRENFOLD_LANG=en
unset QTWEBENGINE_CHROMIUM_FLAGS QT_LOGGING_RULES
"$app" --webEngineArgs --ignore-certificate-errors >"$home/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
sleep "$settle"
kill -0 "$app_pid" 2>/dev/null || { cat "$home/app.log" >&2; fail "the app ended early"; }

# The drawer is judged by what it shows, not by its window's box (as big closed as open, or wider
# than what shows): the part of a shown window of ours that its X shape lets through, or the whole
# window where it has no shape. Closed, that is the tab; open, the card.
shown() {
  xwininfo -shape -id "$1" | awk '
    /Map State:/ { viewable = ($3 == "IsViewable") }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
    /Window shape extents:/ { split($4, g, /[x+]/); w = g[1]; h = g[2] }
    END { if (viewable) print w, h }'
}
drawers=0 open=""
for id in $(xwininfo -root -tree | awk '/"wrenfold": \("wrenfold"/ { print $1 }'); do
  w="" h=""
  read -r w h < <(shown "$id")
  [[ -n ${w:-} ]] || continue
  ((drawers += 1))
  ((w > 300 && h > 400)) && open=$id
done
((drawers > 0)) || fail "no drawer is shown"
if [[ $case == playing* ]]; then [[ -n $open ]] || fail "the drawer is not open"; else [[ -z $open ]] || fail "the drawer is open"; fi

# The app and every process it started, its children's children too.
tree() {
  cat /proc/[0-9]*/stat 2>/dev/null | awk -v root="$app_pid" '
    { sub(/ \(.*\) /, " x "); parent[$1] = $4 }
    END {
      keep[root] = 1; out = root; grew = 1
      while (grew) { grew = 0; for (p in parent) if (!(p in keep) && (parent[p] in keep)) { keep[p] = 1; out = out " " p; grew = 1 } }
      print out
    }'
}
# Each thread's time on a CPU in nanoseconds (the scheduler's own count), named by its process's
# kind: main, or the web engine's --type=... (--utility-sub-type=...).
sample() {
  local pid kind task
  for pid in $(tree); do
    kind=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | sed -n 's/^--type=//p; s/^--utility-sub-type=.*\.mojom\.//p' | paste -sd: -)
    [[ $kind == zygote ]] && kind=renderer # pages run in processes forked from the zygote
    for task in /proc/"$pid"/task/*; do
      read -r ns _ <"$task/schedstat" 2>/dev/null && echo "${task##*/} ${kind:-main} $ns"
    done
  done
}
[[ $case == *-stopped ]] && kill -STOP "$app_pid"
t0=$(date +%s.%N)
before=$(sample)
sleep "$window"
after=$(sample) # a thread that came later counts from its start; one that ended is not counted
t1=$(date +%s.%N)
[[ $case == *-stopped ]] && kill -CONT "$app_pid"
kill -0 "$app_pid" 2>/dev/null || fail "the app ended during the window"
awk -v w="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" -v gui="$app_pid" '
  NR == FNR { start[$1] = $3; next }
  { used = $3 - start[$1]; all += used; kind[$2] += used; if ($1 == gui) ours += used }
  END {
    printf "RESULT %.2f", 100 * all / 1e9 / w
    sep = " "
    for (k in kind) {
      printf "%s%s %.2f", sep, k, 100 * kind[k] / 1e9 / w; sep = ", "
      if (k == "main") printf " (GUI thread %.2f)", 100 * ours / 1e9 / w
    }
    printf "\n"
  }' <(echo "$before") <(echo "$after")
