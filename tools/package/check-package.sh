#!/bin/bash
# Builds the Debian package from a release build and checks it:
#   tools/package/check-package.sh BUILD_FOLDER [CLEAN_ROOT]
# - `cpack -G DEB` in the build folder;
# - lintian (when installed) must report no errors;
# - the package's files unpack and `korvana --version` runs from them;
# - with CLEAN_ROOT (a Debian 12 root made by debootstrap, run as root), the
#   package is installed there with `dpkg -i` and `apt-get -f install` (this
#   fetches the dependencies from the network) and `korvana --version` runs in it.
set -u
build=$(readlink -f "${1:?usage: check-package.sh BUILD_FOLDER [CLEAN_ROOT]}")
root=${2:-}
failures=0
pass() { echo "ok: $1"; }
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; exit 1; }
deb=$(ls "$out"/korvana_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] && pass "cpack made $(basename "$deb")" || { fail "no package"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libx11-6 libxtst6 libsystemd0; do
    grep -q "$lib" <<< "$depends" && pass "depends on $lib" || fail "no dependency on $lib"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/korvana ./usr/bin/korvana-replay ./usr/share/applications/org.korvana.Korvana.desktop \
    ./usr/share/mime/packages/korvana.xml ./usr/share/metainfo/org.korvana.Korvana.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/korvana.svg ./usr/share/korvana/help/index.html \
    ./usr/share/korvana/templates/slide-show.kvn ./usr/share/korvana/demo/wave.json \
    ./usr/lib/udev/rules.d/60-korvana-uinput.rules ./usr/share/doc/korvana/copyright \
    ./usr/share/doc/korvana/changelog.gz; do
    grep -q " $path\$" <<< "$contents" && pass "holds $path" || fail "missing $path"
done

if command -v lintian > /dev/null; then
    lintian --no-tag-display-limit "$deb" > "$out/lintian.log" 2>&1
    if grep -q '^E: ' "$out/lintian.log"; then
        grep '^E: ' "$out/lintian.log"
        fail "lintian reports errors"
    else
        pass "lintian: no errors ($(grep -c '^W: ' "$out/lintian.log") warnings)"
    fi
else
    echo "skipped: lintian is not installed"
fi

mkdir "$out/unpacked" && dpkg-deb -x "$deb" "$out/unpacked"
version=$("$out/unpacked/usr/bin/korvana" --version 2>&1)
[[ "$version" == *Korvana* ]] && pass "unpacked korvana --version: $version" || fail "korvana --version: $version"

if [ -n "$root" ]; then
    cp "$deb" "$root/tmp/korvana.deb"
    chroot "$root" dpkg -i /tmp/korvana.deb > "$out/dpkg.log" 2>&1 # fails for the missing dependencies
    if chroot "$root" apt-get -f install -y > "$out/apt.log" 2>&1; then
        pass "apt-get -f install in the clean root"
    else
        tail "$out/apt.log"
        fail "apt-get -f install"
    fi
    version=$(chroot "$root" korvana --version 2>&1)
    [[ "$version" == *Korvana* ]] && pass "installed korvana --version: $version" || fail "installed korvana --version: $version"
    rm -f "$root/tmp/korvana.deb"
fi

[ "$failures" -eq 0 ] && echo "package checks passed" || echo "$failures package checks failed"
exit $((failures > 0))
