#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Tavrick builds and tests with, and nothing when
# they are all there already. Sourced by play.sh and test.sh.
TAVRICK_PACKAGES=(
  cmake g++ make pkg-config
  libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libpng-dev
  libgtest-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core libvorbis-dev libogg-dev
  desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-dev
)
if [ -n "${TAVRICK_TEST_PACKAGES:-}" ]; then
  # libx11-dev: scripts/measure_desktop.sh closes the window as a desktop
  # does; openbox: full screen needs a window manager; python3: the sound
  # capture's analysis.
  TAVRICK_PACKAGES+=(xvfb xdotool xauth imagemagick libx11-dev openbox python3)
fi

tavrick_install_deps() {
  local missing=()
  local p
  for p in "${TAVRICK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages and no sudo; as root, run: apt-get install ${missing[*]}" >&2
      return 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}
