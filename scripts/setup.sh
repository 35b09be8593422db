#!/usr/bin/env bash
# Installs the Debian packages Wrenfold needs to build, run and test. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  qt6-multimedia-dev qt6-svg-dev qt6-tools-dev libqt6opengl6-dev
  libgl-dev libxi-dev libx11-dev libxcb-shape0-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick trayer xcompmgr
  pulseaudio pulseaudio-utils sox python3 openssl
  fonts-yanone-kaffeesatz fonts-dejavu-core fonts-dejavu-extra fonts-comfortaa
)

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
