#!/usr/bin/env bash
# Installs the Debian packages Tallykeep builds, tests and runs with (Debian 12).
# Only what is missing is installed; needs root or sudo for that.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libsqlite3-dev libsodium-dev libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
if [ "${TK_WITH_TOOLS:-0}" = 1 ]; then
  packages+=(clang libclang-rt-dev hyperfine wrk nginx-light valgrind)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
