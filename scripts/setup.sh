#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Does nothing when they are all present; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-image-formats-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev
  libhdf5-dev
  libopencv-video-dev libopencv-imgproc-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libavfilter-dev
  clang libclang-rt-14-dev
  fonts-noto-cjk fonts-liberation2
  xvfb xauth
  python3-numpy python3-opencv python3-h5py
  chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
run=()
[ "$(id -u)" -ne 0 ] && run=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
