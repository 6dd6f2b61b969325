#!/usr/bin/env bash
# Builds the Debian package and checks it as an installer would see it: its files, a dependency list that
# Debian 12's own packages satisfy, and an installation into a throwaway root whose program starts.
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"

build_package
deb=$PELLORA_PACKAGE
root=$(mktemp -d /tmp/pellora-package-XXXXXX)
trap 'rm -rf "$root" "$root.log"' EXIT
failed=0
log=$root.log
# Runs a check quietly; what it printed is shown only when it fails.
check() {
    local what=$1
    shift
    if "$@" >"$log" 2>&1; then
        echo "ok - $what"
    else
        echo "not ok - $what"
        cat "$log"
        failed=1
    fi
}

contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/pellora ./usr/libexec/pellora/pellora-window ./usr/share/applications/pellora.desktop \
    ./usr/share/icons/hicolor/32x32/apps/pellora.png ./usr/share/icons/hicolor/128x128/apps/pellora.png \
    ./usr/share/icons/hicolor/256x256/apps/pellora.png; do
    check "the package holds $file" grep -q " $file\$" <<<"$contents"
done

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
check "the program's libraries are dependencies" grep -q 'libwebkit2gtk-4.1-0' <<<"$depends"
check "GTK is a dependency" grep -q 'libgtk-3-0' <<<"$depends"
# What apt would do on this Debian system: every dependency resolves to a package it knows.
check "apt can install it with its dependencies" apt-get install --simulate --quiet=2 "$deb"

# A throwaway root with an empty package database: dpkg unpacks and registers the package there; the
# libraries come from this system.
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
check "dpkg installs it into a throwaway root" dpkg --root="$root" --force-depends --force-not-root \
    --force-script-chrootless --log=/dev/null --install "$deb"
check "the command loads no library but the C library's" \
    test -z "$(ldd "$root/usr/bin/pellora" | grep -v -e 'libc\.so' -e 'libm\.so' -e 'ld-linux' -e 'linux-vdso')"
# Without a display the window program starts and says it cannot open one: the command found it.
check "the command starts its installed window program" \
    sh -c "env -u DISPLAY -u WAYLAND_DISPLAY HOME=$root/home '$root/usr/bin/pellora' 2>&1 | grep -q 'cannot open display'"
check "the installed program tells its version" \
    test "$("$root/usr/bin/pellora" --version)" = "Pellora $(dpkg-deb --field "$deb" Version)"
# desktop-file-validate prints hints and still succeeds; anything it prints counts here.
check "the desktop entry is valid" test -z "$(desktop-file-validate "$root/usr/share/applications/pellora.desktop" 2>&1)"
check "the desktop entry starts the installed program" grep -qx 'Exec=pellora' "$root/usr/share/applications/pellora.desktop"
check "dpkg lists the package as installed" \
    test "$(dpkg --root="$root" --status pellora | sed -n 's/^Status: //p')" = "install ok installed"
exit $failed
