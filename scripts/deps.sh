#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libbox2d-dev nlohmann-json3-dev libstb-dev
  libcurl4-openssl-dev libssl-dev libzip-dev libcpp-httplib-dev fonts-dejavu-core
  libhwy-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  libpixman-1-dev libcairo2-dev libopencv-dev libpolyclipping-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
