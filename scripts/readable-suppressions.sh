#!/usr/bin/env bash
# Prints a folder with the sanitizers' suppression files of folder $1 that every user can read.
# Some tests run their children as an unprivileged user (nobody), and a checkout in a private
# folder (say, one made by mktemp -d) is out of that user's reach: a sanitizer that cannot read
# its suppressions aborts the child. A checkout every user can read is used as it is; any other
# gets a copy in /tmp, one folder per checkout, each file replaced whole.
set -euo pipefail
src=$1
reachable=yes
dir=$src
while [ "$dir" != / ]; do
  [ "$(stat -c %A "$dir" | cut -c10)" = x ] || reachable=no
  dir=$(dirname "$dir")
done
if [ $reachable = yes ]; then
  echo "$src"
  exit 0
fi
copy=/tmp/kb-sanitizers-$(id -u)-$(printf %s "$src" | cksum | cut -d' ' -f1)
mkdir -p "$copy"
chmod 755 "$copy"
for file in "$src"/*.supp; do
  tmp=$(mktemp "$copy/.XXXXXX")
  cp "$file" "$tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$copy/$(basename "$file")"
done
echo "$copy"
