#!/usr/bin/env bash
# Builds the .deb from a build tree, unpacks it into a temporary root, checks what it holds and
# runs the installed programs: --version, then the guided tour headless against the installed
# service, reading the installed assets.
#   packaging/package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d)
service_pid=
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/tallykeep_"$version"_*.deb) || fail "no package tallykeep_${version}_*.deb"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libcurl4 libsqlite3-0 fonts-dejavu-core; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
app_id=br.com.vessora.tallykeep
for file in bin/tallykeep bin/tallykeep-service share/tallykeep/config.json share/tallykeep/tour.txt \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/man/man6/tallykeep.6.gz share/man/man1/tallykeep-service.1.gz; do
  [ -s "$usr/$file" ] || fail "missing $file"
done
for size in 16 24 32 48 64 128 256 512; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}"
done
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" >/dev/null || fail "metainfo does not validate"
desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "desktop file does not validate"
for page in man6/tallykeep.6.gz man1/tallykeep-service.1.gz; do
  zcat "$usr/share/man/$page" | grep -q "^\.TH .*\"Tallykeep $version\"" || fail "$page lacks its title line"
done

[ "$("$usr/bin/tallykeep" --version)" = "tallykeep $version" ] || fail "tallykeep --version"
[ "$("$usr/bin/tallykeep-service" --version)" = "tallykeep-service $version" ] || fail "tallykeep-service --version"

# The tour from the installed tree; its first step, added here, proves the installed assets are read.
sed -i '1i screenshot $TOUR/00-installed-assets.png' "$usr/share/tallykeep/tour.txt"
mkdir -p "$work/service"
coproc SERVICE { exec "$usr/bin/tallykeep-service" --listen 127.0.0.1:0 --data-dir "$work/service" 2>"$work/service.log"; }
service_pid=$SERVICE_PID
read -r -t 20 ready <&"${SERVICE[0]}" || fail "the installed service did not start"
base="http://${ready#listening on }"
"$usr/bin/tallykeep" --data-dir "$work/app" --set "VessoraRequestUrl=$base" \
  --set "BannerFeedUrl=$base/mobilegames/banners.xml" --set "AnalyticsCollectUrl=$base/collect" \
  --tour "$work/tour" >"$work/tour.log" 2>&1 || { cat "$work/tour.log"; fail "the installed app's tour"; }
[ -s "$work/tour/00-installed-assets.png" ] || fail "the tour did not read the installed assets"
shots=$(ls "$work"/tour/*.png | wc -l)
[ "$shots" -ge 18 ] || fail "only $shots screenshots"
echo "package $(basename "$deb"): installed and played the tour ($shots screenshots)"
