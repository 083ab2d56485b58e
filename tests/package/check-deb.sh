#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it: file layout, dependencies,
# desktop entry and metainfo (desktop-file-validate, appstreamcli), lintian with no error and
# no warning, the manual page rendering without warnings, and the user guide with a page per
# tab whose every link and image resolves. As root under CI (or with KB_TEST_DPKG=1) it also installs the
# package with dpkg, starts the installed program in a network namespace of its own, and
# removes the package again.
set -euo pipefail
build=${1:?usage: check-deb.sh BUILD_DIR}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
installed=""
cleanup() {
  [ -n "$installed" ] && dpkg --purge kitebox >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/kitebox_1.5.0_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in $(ls "$work")"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/lib/kitebox/kitebox ./usr/lib/kitebox/kitebox-icmp-helper \
            ./usr/lib/kitebox/defaultports.dat ./usr/bin/kitebox \
            ./usr/share/applications/example.orvanto.kitebox.desktop \
            ./usr/share/metainfo/example.orvanto.kitebox.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/kitebox.svg \
            ./usr/share/icons/hicolor/48x48/apps/kitebox.png \
            ./usr/share/icons/hicolor/256x256/apps/kitebox.png \
            ./usr/share/man/man1/kitebox.1.gz ./usr/share/doc/kitebox/copyright \
            ./usr/share/doc/kitebox/changelog.gz ./usr/share/doc/kitebox/guide/index.html \
            ./usr/share/doc-base/kitebox-guide; do
  grep -qx "$path" <<<"$contents" || fail "package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt5widgets5 libqt5network5 libssl3 xdg-utils; do
  grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -tf - | grep -qx ./postinst || fail "no postinst"

# The desktop entry and the metainfo as the package installs them.
dpkg-deb -x "$deb" "$work/root"
desktop="$work/root/usr/share/applications/example.orvanto.kitebox.desktop"
grep -qx 'Exec=kitebox' "$desktop" && grep -qx 'Icon=kitebox' "$desktop" || fail "desktop entry"
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || true
[ ! -s "$work/desktop.log" ] || { cat "$work/desktop.log" >&2; fail "desktop entry invalid"; }
appstreamcli validate --no-net "$work/root/usr/share/metainfo/example.orvanto.kitebox.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "metainfo invalid"; }

# Debian's own checker: informational and experimental tags may stay (packaging/README.md
# explains them), errors and warnings may not.
lintian --fail-on error,warning --info "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian"; }

# The manual page renders without a warning (groff's warnings go to stderr), and says what it is.
manual="$work/root/usr/share/man/man1/kitebox.1.gz"
MANWIDTH=80 man --warnings -l "$manual" >"$work/man.txt" 2>"$work/man.log" || true
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "the manual page renders with warnings"; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES BUGS; do
  grep -q "^$section" "$work/man.txt" || fail "the manual page lacks $section"
done
grep -q 'conf.dat' "$work/man.txt" || fail "the manual page does not name conf.dat"

"$source_dir/tests/package/check-guide.py" "$work/root/usr/share/doc/kitebox/guide" \
  "$source_dir/gui/cxQMainWindow.ui" || fail "the installed user guide"

if [ "$(id -u)" != 0 ] || { [ "${CI:-}" != true ] && [ "${KB_TEST_DPKG:-}" != 1 ]; }; then
  echo "check-deb: package contents fine; installing it is left to CI (root, CI=true)"
  exit 0
fi
if dpkg-query -W -f='${Status}' kitebox 2>/dev/null | grep -q installed; then
  echo "check-deb: kitebox is installed on this machine already; not touching it"
  exit 0
fi
installed=yes
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
[ -f /usr/lib/kitebox/defaultports.dat ] || fail "defaultports.dat is not beside the program"
if command -v getcap >/dev/null; then
  [ "$(getcap /usr/lib/kitebox/kitebox-icmp-helper | awk '{print $2}')" = cap_net_raw=ep ] ||
    fail "postinst did not give the ICMP helper cap_net_raw alone"
  [ -z "$(getcap /usr/lib/kitebox/kitebox)" ] || fail "the program holds a capability"
fi

# man finds the installed page by its name.
[ "$(man -w kitebox)" = /usr/share/man/man1/kitebox.1.gz ] || fail "man kitebox finds $(man -w kitebox 2>&1)"
MANWIDTH=80 man --warnings kitebox >/dev/null 2>"$work/man.log" && [ ! -s "$work/man.log" ] ||
  { cat "$work/man.log" >&2; fail "man kitebox"; }

# The installed launcher starts the program from its own directory, where defaultports.dat is.
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
       XDG_CONFIG_HOME="$work/home/config"
mkdir -p "$HOME"
# Every step up to the program replaces itself (exec), so the runner's process becomes it.
"$source_dir/lab/isolated.sh" /usr/bin/kitebox >"$work/run.log" 2>&1 &
runner=$!
exe=""
for _ in $(seq 50); do
  exe=$(readlink "/proc/$runner/exe" 2>/dev/null || true)
  [ "$exe" = /usr/lib/kitebox/kitebox ] && break
  sleep 0.1
done
sleep 2
kill -0 "$runner" 2>/dev/null || { cat "$work/run.log" >&2; fail "the installed program exited"; }
kill "$runner"
wait "$runner" 2>/dev/null || true
[ "$exe" = /usr/lib/kitebox/kitebox ] || fail "the launcher ran '$exe'"

dpkg --purge kitebox >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
installed=""
[ ! -e /usr/lib/kitebox ] && [ ! -e /usr/bin/kitebox ] || fail "files left after removal"
echo "check-deb: built, installed, started and removed kitebox"
