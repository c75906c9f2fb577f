#!/usr/bin/env bash
# Installs the Debian packages Tallykeep builds, tests and runs with (Debian 12).
# Only what is missing is installed (listed first); needs root or sudo for that. While another
# program holds the package manager's lock (an automatic update, say), it waits, up to
# TK_APT_LOCK_WAIT seconds (default 600), then stops with a message.
#   scripts/install-deps.sh            # build, run and test
#   scripts/install-deps.sh fuzz       # also clang and its sanitizer runtimes
#   scripts/install-deps.sh bench      # also the benchmark tools
#   scripts/install-deps.sh web        # also the web build's toolchain, browser and test tools
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libsqlite3-dev libpq-dev postgresql libsodium-dev libargon2-dev libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev
  libespeak-ng-dev espeak-ng-data sox
  libqrencode-dev zbar-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  appstream desktop-file-utils
)
for extra in "$@"; do
  case $extra in
    fuzz) packages+=(clang libclang-rt-dev) ;;
    bench) packages+=(hyperfine wrk nginx-light jq valgrind) ;;
    web)
      packages+=(emscripten node-acorn chromium tcl fonttools librsvg2-bin qrencode xz-utils brotli)
      # A Node.js that brings its own npm conflicts with Debian's npm package.
      command -v npm >/dev/null || packages+=(nodejs npm)
      ;;
    *) echo "install-deps: unknown group $extra" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${#missing[@]} Debian packages: ${missing[*]}"
source "$(dirname "$0")/apt_get.sh"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
