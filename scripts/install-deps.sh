#!/usr/bin/env bash
# The one list of Debian packages the build, the program and the tests need.
# Installs only what is missing; does nothing when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qtbase5-dev qtbase5-private-dev libqt5sql5-sqlite libqt5opengl5-dev qttools5-dev qttools5-dev-tools
  qttranslations5-l10n
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev nettle-dev zlib1g-dev libzip-dev
  ffmpeg gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly
  gir1.2-gst-rtsp-server-1.0 python3-gi
  tftpd-hpa atftp xvfb xauth imagemagick fonts-wqy-microhei iproute2 util-linux unzip
  clang clang-format libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=300 update
$SUDO apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
