#!/usr/bin/env bash
# Where "cmake --install" puts the helper's bus and polkit files, configured
# three ways: with pkg-config naming the system's directories, any prefix
# installs there; without pkg-config, prefix /usr still does; without it and
# with another prefix, configuring warns that the helper will not be found.
#
#   check-install-dirs.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# configure NAME ARGS...: configures into $work/NAME; prints the output
# with its line breaks and indents made single spaces.
configure() {
    local name=$1
    shift
    cmake -S "$src" -B "$work/$name" -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_SANDBOX=OFF "$@" 2>&1 |
        tr -s ' \n' '  '
}
helper_destinations() {
    grep -o '"/[^"]*\(system-services\|system\.d\|actions\)"' \
        "$work/$1/platform/helper/cmake_install.cmake" | tr -d '"' | sort -u
}
system_dirs=$(printf '%s\n' /usr/share/dbus-1/system-services /usr/share/dbus-1/system.d \
    /usr/share/polkit-1/actions | sort)

if pkg-config --exists dbus-1 polkit-gobject-1; then
    out=$(configure pkgconfig -DCMAKE_INSTALL_PREFIX=/opt/vorn)
    if grep -q 'will not find its helper' <<<"$out"; then
        echo "FAIL: a warning although pkg-config names the directories"
        failures=$((failures + 1))
    fi
    [ "$(helper_destinations pkgconfig)" = "$system_dirs" ] || {
        echo "FAIL: with pkg-config and prefix /opt/vorn the files go to:"
        helper_destinations pkgconfig
        failures=$((failures + 1))
    }
else
    echo "SKIP: pkg-config does not know dbus-1 and polkit-gobject-1"
fi

out=$(configure usr -DCMAKE_INSTALL_PREFIX=/usr -DPKG_CONFIG_EXECUTABLE=/bin/false)
if grep -q 'will not find its helper' <<<"$out"; then
    echo "FAIL: a warning for prefix /usr"
    failures=$((failures + 1))
fi
[ "$(helper_destinations usr)" = "$system_dirs" ] || {
    echo "FAIL: with prefix /usr the files go to:"
    helper_destinations usr
    failures=$((failures + 1))
}

out=$(configure opt -DCMAKE_INSTALL_PREFIX=/opt/vorn -DPKG_CONFIG_EXECUTABLE=/bin/false)
if ! grep -q 'will not find its helper' <<<"$out"; then
    echo "FAIL: no warning for prefix /opt/vorn without pkg-config:"
    echo "$out"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "install directories ok"
