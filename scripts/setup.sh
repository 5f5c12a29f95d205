#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing. With --movies also ffmpeg,
# with which scripts/make_movies.py encodes the intro and outro (the movies are committed, so
# only a change to them needs it).
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  nlohmann-json3-dev libglm-dev libmd-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libfmt-dev libsimdjson-dev libxxhash-dev zlib1g-dev
  # The window (--window, --screenshot): SDL2 with OpenGL, text, PNG, video frames, a font, and
  # the virtual display with Mesa's software OpenGL that the window tests and screenshots use,
  # and xdotool, with which a window test clicks as a player would.
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libpng-dev libavcodec-dev libavformat-dev libswscale-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri xdotool
  # scripts/make_pictures.py draws the UI pictures with Pillow (its PNGs are committed, so only
  # a change to data/pictures.json needs it).
  python3-pil
)
if [ "${1:-}" = "--movies" ]; then
  packages+=(ffmpeg)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
