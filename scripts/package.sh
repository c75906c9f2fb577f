#!/usr/bin/env bash
# Builds the Debian package of Tallykeep (both programs, assets, desktop entry, icons, AppStream
# metainfo, man pages) from a release build and prints its path; with --install, also installs
# it with apt (through sudo when not root), so `tallykeep` and `tallykeep-service` are on PATH.
#   scripts/package.sh [--install]
set -euo pipefail
cd "$(dirname "$0")/.."
install=0
case ${1:-} in
  "") ;;
  --install) install=1 ;;
  *) echo "usage: scripts/package.sh [--install]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
build=${TK_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTK_BUILD_TESTS=OFF -DTK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${TK_JOBS:-$(nproc)}" >/dev/null
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" 2>&1 ||
  { cat "$build/cpack.log" >&2; exit 1; }
deb=$(ls "$PWD/$build"/package/tallykeep_*.deb)
if [ "$install" = 1 ]; then
  source scripts/apt_get.sh
  apt_get install -y -qq "$deb"
  echo "Installed $(basename "$deb"): run tallykeep, or find Tallykeep in the desktop's menu."
fi
echo "$deb"
