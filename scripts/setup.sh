#!/usr/bin/env bash
# Installs the Debian packages Wrenfold needs. Safe to run again.
#   bash scripts/setup.sh        what building, running and testing need
#   bash scripts/setup.sh run    only what building and running need (scripts/run.sh)
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  qt6-multimedia-dev qt6-svg-dev qt6-tools-dev libqt6opengl6-dev
  libgl-dev libxi-dev libx11-dev libxcb-shape0-dev libxcb-xfixes0-dev
  xvfb xauth
  fonts-inter-variable fonts-jetbrains-mono fonts-yanone-kaffeesatz fonts-dejavu-core fonts-dejavu-extra
  fonts-comfortaa
)
test_packages=(
  libbenchmark-dev libxtst-dev xdotool x11-utils imagemagick trayer xcompmgr openbox picom
  x11-xserver-utils i3-wm xfwm4 xfce4-panel dbus-x11
  pulseaudio pulseaudio-utils sox python3 openssl
)

case ${1:-all} in
  run) packages=("${run_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
