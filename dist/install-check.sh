#!/usr/bin/env bash
# Installs the package `make package` made, as a user would, runs the installed programs from
# a new home folder, checks the package with lintian, then purges it and checks that nothing
# of it is left. Usage: dist/install-check.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
debs=("$build"/caelora_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "install-check: expected one $build/caelora_*.deb" >&2; exit 1; }
deb=$(realpath "${debs[0]}")
version=$(dpkg-deb -f "$deb" Version)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
fail() { echo "install-check: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' caelora 2>/dev/null | grep -q "installed"; then
  fail "a caelora package is already installed; remove it first (apt-get purge caelora)"
fi

echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
dpkg-deb -f "$deb" Depends Recommends Suggests

purge() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq caelora >/dev/null; }
tmp=$(mktemp -d)
# A check that stops half way still leaves the machine as it found it.
trap 'if dpkg-query -W caelora >/dev/null 2>&1; then purge; fi; rm -rf "$tmp"' EXIT
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
installed="$tmp/installed"
dpkg -L caelora >"$installed"
echo "== installed files"
while read -r f; do [ -d "$f" ] || echo "$f"; done <"$installed"

# A new user: empty home and config folders, the programs from PATH.
mkdir -p "$tmp/home"
stamp="$tmp/stamp"
touch "$stamp"
sleep 1
mkdir -p "$tmp/cwd" "$tmp/config"
mkdir -m 700 "$tmp/run"
as_user() {
  (cd "$tmp/cwd" && env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" \
    XDG_RUNTIME_DIR="$tmp/run" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@")
}

[ "$(command -v caelora)" = /usr/bin/caelora ] || fail "caelora is not /usr/bin/caelora"
[ "$(as_user caelora --version)" = "caelora $version" ] || fail "caelora --version does not say $version"
[ "$(as_user caelora-sky --version)" = "caelora-sky $version" ] || fail "caelora-sky --version does not say $version"
as_user caelora-sky calendar 2024 --json >"$tmp/2024.json"
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert d, "empty"' "$tmp/2024.json" ||
  fail "caelora-sky calendar 2024 --json is not JSON"
as_user caelora --screenshot "$tmp/shot.png" --size 900x600 --place Jerusalem --at 2024-03-25T21:00
[ "$(head -c 8 "$tmp/shot.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "--screenshot wrote no PNG"
# The settings go to the XDG config folder, as from the build folder.
[ -f "$tmp/config/Caelora/velmora.json" ] || fail "no settings in \$XDG_CONFIG_HOME/Caelora/velmora.json"
echo "== screenshot: $(stat -c %s "$tmp/shot.png") bytes; the new user's files:"
(cd "$tmp" && find home config -type f | sort)
# Nothing is written beside the programs, in the package's folders or in the working folder.
written=$(find /usr/bin /usr/share/doc/caelora "$tmp/cwd" -newer "$stamp" -not -type d 2>/dev/null | head -20)
[ -z "$written" ] || fail "the programs wrote outside the user's folders: $written"
man -w caelora >/dev/null && man -w caelora-sky >/dev/null || fail "the manual pages are not found"
desktop-file-validate /usr/share/applications/app.caelora.Caelora.desktop
appstreamcli validate --no-net /usr/share/metainfo/app.caelora.Caelora.metainfo.xml >/dev/null ||
  fail "the installed metadata does not validate"

echo "== lintian"
lintian --fail-on error --display-info "$deb" || fail "lintian found errors"

purge
! dpkg-query -W caelora >/dev/null 2>&1 || fail "dpkg still knows caelora after the purge"
left=0
while read -r f; do
  if [ ! -d "$f" ] && [ -e "$f" ]; then echo "left behind: $f" >&2; left=1; fi
done <"$installed"
[ ! -e /usr/share/doc/caelora ] || { echo "left behind: /usr/share/doc/caelora" >&2; left=1; }
[ $left -eq 0 ] || fail "files of the package are left after the purge"
echo "== installed, run, checked and purged without leftovers"
