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
  debhelper lintian man-db bsdextrautils
  clang libclang-rt-dev
  libstb-dev
)
# The browser build (scripts/web.sh): Debian's emscripten with its own SDL,
# binaryen, and stb's header-only PNG decoder and writer.
TAVRICK_WEB_PACKAGES=(emscripten binaryen libstb-dev nodejs python3)
if [ -n "${TAVRICK_TEST_PACKAGES:-}" ]; then
  # libx11-dev: scripts/measure_desktop.sh closes the window as a desktop
  # does; openbox: full screen needs a window manager, x11-utils (xprop) tells
  # when it is up; python3: the sound
  # capture's analysis.
  TAVRICK_PACKAGES+=(xvfb xdotool xauth x11-utils imagemagick libx11-dev openbox python3)
  # The browser test builds the web version and drives headless Chromium
  # through its DevTools protocol (python3-websocket).
  TAVRICK_PACKAGES+=("${TAVRICK_WEB_PACKAGES[@]}" chromium python3-websocket)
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
