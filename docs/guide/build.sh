#!/usr/bin/env bash
# Builds the user guide: every page of PAGES from its Markdown source (cmark-gfm, with tables)
# into page.html, the navigation listing every page, beside the style sheet and the
# screenshots of docs/. The build runs it; OUT_DIR becomes share/doc/kitebox/guide.
#
#   docs/guide/build.sh OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
docs=$(dirname "$here")
out=${1:?usage: build.sh OUT_DIR}
# In the order of the navigation; the first is the guide's start page.
PAGES="index ping traceroute dns-lookup reverse-dns blacklist mail-check whois-ip whois-domain port-scan
       reports list-editor permissions updates settings"

title_of() { sed -n '1s/^# //p' "$here/$1.md"; }

rm -rf "$out"
mkdir -p "$out/screenshots"
nav=""
for page in $PAGES; do
  nav+="<a href=\"$page.html\">$(title_of "$page")</a>"$'\n'
done
for page in $PAGES; do
  cmark-gfm --extension table "$here/$page.md" >"$out/$page.body"
  awk -v title="$(title_of "$page")" -v nav="$nav" -v body="$out/$page.body" '
    /@NAV@/ { printf "%s", nav; next }
    /@BODY@/ { while ((getline line < body) > 0) print line; next }
    { gsub(/@TITLE@/, title); print }' "$here/page.html" >"$out/$page.html"
  rm "$out/$page.body"
done
cp "$here/guide.css" "$out/"
cp "$docs"/screenshots/1366x800/*.png "$out/screenshots/"
cp "$docs/screenshot-main.png" "$out/screenshots/main.png"
