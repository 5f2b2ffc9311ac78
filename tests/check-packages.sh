#!/usr/bin/env bash
# Checks the built Debian packages in DIR: each package carries its files at
# the paths the system looks in (the helper's bus and polkit files above all),
# nothing lands under /usr/local, the activation file starts the installed
# helper, and the dependencies were computed.
#
#   tests/check-packages.sh DIR
set -euo pipefail
dir=${1:?usage: check-packages.sh DIR}
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

deb_of() {
    local found
    found=$(ls "$dir/$1"_*.deb 2>/dev/null | head -n1)
    [ -n "$found" ] || { fail "no package $1 in $dir" >&2; return 1; }
    echo "$found"
}

# package | path it must hold
expected="
vorn-admin-time|./usr/bin/vorn-admin-time
vorn-admin-time|./usr/libexec/vornadmin-helper
vorn-admin-time|./usr/share/dbus-1/system-services/org.vorn.admin.helper.service
vorn-admin-time|./usr/share/dbus-1/system.d/org.vorn.admin.helper.conf
vorn-admin-time|./usr/share/polkit-1/actions/org.vorn.admin.helper.policy
vorn-admin-time|./usr/share/locale/ru/LC_MESSAGES/vorn-admin-time.mo
vorn-admin-time|./usr/share/applications/vorn-admin-time.desktop
vorn-admin-time|./usr/share/metainfo/org.vorn.admin_time.metainfo.xml
vorn-admin-time|./usr/share/icons/hicolor/scalable/apps/vorn-admin-time.svg
vorn-admin-time|./usr/share/icons/hicolor/48x48/apps/vorn-admin-time.png
vorn-admin-time|./usr/share/vorn-admin-time/help/index.html
vorn-admin-time|./usr/share/vorn-admin-time/translations/vorn-admin-time_ru.qm
vorn-admin-time|./usr/lib/$triplet/libvornintegration.so.1
libvornadmintime1|./usr/lib/$triplet/libvornadmintime.so.1
libvornadmintime1|./usr/lib/$triplet/libvornadmin.so.1
libvornadmintime-common|./usr/share/vorn/translations/libvornadmintime_ru.qm
libvornadmintime-common|./usr/share/vorn/icons/list-add.svg
libvornadmintime-common|./usr/share/icons/hicolor/scalable/actions/tools.svg
libvornadmintime-common|./usr/share/icons/hicolor/scalable/devices/vez-hosts.svg
libvornadmintime-common|./usr/share/icons/hicolor/scalable/actions/vez-service-restart.svg
libvornadmintime-dev|./usr/include/vornadmintime/logiccontroller.h
libvornadmintime-dev|./usr/include/vornadmintime/dbusservice.h
libvornadmintime-dev|./usr/lib/$triplet/libvornadmintime.so
libvornadmintime-dev|./usr/lib/$triplet/pkgconfig/vornadmintime.pc
"

declare -A contents
for pkg in vorn-admin-time libvornadmintime1 libvornadmintime-common libvornadmintime-dev; do
    deb=$(deb_of "$pkg") || continue
    contents[$pkg]=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
    if grep -q '^\./usr/local/' <<<"${contents[$pkg]}"; then
        fail "$pkg installs under /usr/local"
    fi
done

while IFS='|' read -r pkg path; do
    [ -n "$pkg" ] || continue
    grep -qxF "$path" <<<"${contents[$pkg]:-}" || fail "$pkg lacks $path"
done <<<"$expected"

# The helper's files belong to the program's package alone.
for pkg in libvornadmintime1 libvornadmintime-common libvornadmintime-dev; do
    if grep -E 'vornadmin-helper|org\.vorn\.admin\.helper' <<<"${contents[$pkg]:-}"; then
        fail "$pkg carries the helper's files"
    fi
done

if deb=$(deb_of vorn-admin-time); then
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    dpkg-deb -x "$deb" "$unpacked"
    exec_line=$(grep '^Exec=' "$unpacked/usr/share/dbus-1/system-services/org.vorn.admin.helper.service")
    [ "$exec_line" = "Exec=/usr/libexec/vornadmin-helper" ] ||
        fail "the activation file starts '$exec_line'"
    grep -q 'xml:lang="ru"' "$unpacked/usr/share/polkit-1/actions/org.vorn.admin.helper.policy" ||
        fail "the polkit actions have no Russian texts"
    depends=$(dpkg-deb -f "$deb" Depends)
    for dep in libvornadmintime1 libqt5widgets5 libqt5svg5; do
        grep -q "\b$dep\b" <<<"$depends" || fail "vorn-admin-time does not depend on $dep: $depends"
    done
fi
if deb=$(deb_of libvornadmintime1); then
    grep -q '\blibqt5dbus5\b' <<<"$(dpkg-deb -f "$deb" Depends)" ||
        fail "libvornadmintime1's dependencies were not computed"
fi

if [ "$failures" -gt 0 ]; then
    echo "check-packages: $failures failure(s)"
    exit 1
fi
echo "check-packages: all packages hold their files"
