#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install BUILD --prefix DIR`
# does for a user, and checks what the desktop reads with the desktop's own tools.
#   DesktopInstallTest.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"

expect_file() { [ -s "$prefix/$1" ] && pass "$1" || fail "$1 is missing"; }
expect_file bin/korvana
[ -x "$prefix/bin/korvana" ] || fail "bin/korvana is not executable"
# The help's "trying it without a controller" runs korvana-replay.
expect_file bin/korvana-replay
[ -x "$prefix/bin/korvana-replay" ] || fail "bin/korvana-replay is not executable"
"$prefix/bin/korvana-replay" --help > /dev/null 2>&1 && pass "korvana-replay runs" || fail "korvana-replay --help failed"
expect_file share/korvana/help/help.js
expect_file share/applications/org.korvana.Korvana.desktop
expect_file share/mime/packages/korvana.xml
expect_file share/metainfo/org.korvana.Korvana.metainfo.xml
expect_file share/icons/hicolor/scalable/apps/korvana.svg
expect_file share/korvana/help/index.html
expect_file share/korvana/help/ko/index.html
expect_file share/korvana/help/release_notes.html
expect_file share/korvana/help/ko/release_notes.html
expect_file share/korvana/help/help.css
expect_file share/korvana/translations/korvana_trans_ko.txt
for t in slide-show media-player web-browsing racing-game; do expect_file "share/korvana/templates/$t.kvn"; done
for r in grab wave hello-circles; do expect_file "share/korvana/demo/$r.json"; done
expect_file lib/udev/rules.d/60-korvana-uinput.rules
grep -qx 'KERNEL=="uinput", SUBSYSTEM=="misc", TAG+="uaccess", OPTIONS+="static_node=uinput"' \
    "$prefix/lib/udev/rules.d/60-korvana-uinput.rules" && pass "uinput rule" || fail "uinput rule line"

# Each PNG is a PNG of its folder's size (width and height from the IHDR chunk).
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/korvana.png"
    if [ ! -s "$png" ]; then fail "icon $size is missing"; continue; fi
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] && pass "icon $size" || fail "icon $size is ${w}x${h}"
done

desktop="$prefix/share/applications/org.korvana.Korvana.desktop"
if out="$(desktop-file-validate "$desktop" 2>&1)" && [ -z "$out" ]; then pass "desktop-file-validate"; else fail "desktop-file-validate: $out"; fi
grep -qx 'Exec=korvana %f' "$desktop" && pass "Exec" || fail "Exec line"
grep -q '^MimeType=.*application/x-korvana;' "$desktop" && pass "MimeType" || fail "MimeType line"
grep -qx 'Icon=korvana' "$desktop" && pass "Icon" || fail "Icon line"
# Docks match the program's windows to this entry by their window class.
grep -qx 'StartupWMClass=org.korvana.Korvana' "$desktop" && pass "StartupWMClass" || fail "StartupWMClass line"

if out="$(appstreamcli validate --no-net "$prefix/share/metainfo/org.korvana.Korvana.metainfo.xml" 2>&1)"; then
    pass "appstreamcli validate"
else
    fail "appstreamcli validate: $out"
fi

# The MIME type: the database built from the package knows the glob, the XML root
# and the magic rule, and finds a profile by its content alone.
if out="$(XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime" 2>&1)" && [ -z "$out" ]; then pass "update-mime-database"; else fail "update-mime-database: $out"; fi
grep -q 'application/x-korvana:\*\.kvn' "$prefix/share/mime/globs2" && pass "glob" || fail "no *.kvn glob"
grep -qx ' korvana application/x-korvana' "$prefix/share/mime/XMLnamespaces" && pass "root element" || fail "no korvana root element"
grep -aq 'application/x-korvana' "$prefix/share/mime/magic" && pass "magic" || fail "no magic rule"
[ -s "$prefix/share/mime/application/x-korvana.xml" ] && pass "type file" || fail "no type file"

if command -v gio > /dev/null; then
    profile="$prefix/profile-without-extension"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<korvana version="1.5.6"/>\n' > "$profile"
    detected="$(XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$prefix/none" gio info -a standard::content-type "$profile" 2>/dev/null | sed -n 's/.*standard::content-type: //p')"
    [ "$detected" = "application/x-korvana" ] && pass "content detection" || fail "a profile is detected as '$detected'"
fi

# The installed program finds the installed pages.
[ "$(dirname "$(readlink -f "$prefix/bin/korvana")")/../share/korvana/help/index.html" -ef "$prefix/share/korvana/help/index.html" ] \
    && pass "resources beside bin" || fail "resources are not beside bin"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all desktop installation checks passed"
