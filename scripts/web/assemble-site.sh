#!/usr/bin/env bash
# Assembles the installable web app from a web build: the page, the runtime, the wasm and its
# packed files, the manifest, the icons drawn from the logo, and the service worker stamped
# with the build's hash; each file also pre-compressed (.br, .gz) for the service to send as is.
#   scripts/web/assemble-site.sh BUILD_DIR SITE_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1 site=$2
web=src/platform/backend/web
rm -rf "$site" && mkdir -p "$site"
cp "$build/tallykeep.js" "$build/tallykeep.wasm" "$build/tallykeep.data" "$site/"
cp "$web/index.html" "$web/manifest.webmanifest" "$site/"

# The logo on the app's felt green, with the margin a maskable icon needs.
icon=$(mktemp --suffix=.svg)
trap 'rm -f "$icon"' EXIT
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
  echo '<rect width="256" height="256" fill="#1E6B52"/><g transform="translate(38.4 38.4) scale(0.7)">'
  sed -e '/<svg/d' -e '/<\/svg>/d' assets/pictures/logo.svg
  echo '</g></svg>'
} >"$icon"
for size in 192 512; do rsvg-convert -w $size -h $size "$icon" -o "$site/icon-$size.png"; done

files=(./ tallykeep.js tallykeep.wasm tallykeep.data manifest.webmanifest icon-192.png icon-512.png)
hash=$(for file in index.html "${files[@]:1}"; do cat "$site/$file"; done | cat - "$web/sw.js" | sha256sum | cut -c1-12)
list=$(printf '"%s",' "${files[@]}")
sed -e "s|@BUILD@|$hash|" -e "s|@FILES@|[${list%,}]|" "$web/sw.js" >"$site/sw.js"
for file in "$site"/*; do
  gzip -9 -k -n "$file"
  brotli -q 11 -k "$file"
done
echo "$hash" >"$site/BUILD"
