#!/usr/bin/env bash
# Installs the Debian packages Tallykeep builds, tests and runs with (Debian 12).
# Only what is missing is installed; needs root or sudo for that.
#   scripts/install-deps.sh            # build, run and test
#   scripts/install-deps.sh fuzz       # also clang and its sanitizer runtimes
#   scripts/install-deps.sh bench      # also the benchmark tools
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libsqlite3-dev libpq-dev postgresql libsodium-dev libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
for extra in "$@"; do
  case $extra in
    fuzz) packages+=(clang libclang-rt-dev) ;;
    bench) packages+=(hyperfine wrk nginx-light jq valgrind) ;;
    *) echo "install-deps: unknown group $extra" >&2; exit 2 ;;
  esac
done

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
