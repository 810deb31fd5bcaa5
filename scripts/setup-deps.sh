#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Runs as root (or through sudo when it is there); does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev
  libssl-dev libgtest-dev libgmock-dev
  qt6-base-dev libgl-dev
  xvfb xauth imagemagick
  xdg-utils shared-mime-info desktop-file-utils
  python3 python3-aiosmtpd python3-cryptography unrtf
  age gnupg groff ghostscript time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: installing ${missing[*]} needs root" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
