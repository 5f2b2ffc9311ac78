#!/usr/bin/env bash
# Sets up, builds and starts vorn-admin-time: against this machine's systemd
# when it has one, otherwise (or with --sandbox) against the stand-in system
# of sandbox/.
#
#   ./run.sh [--sandbox] [--screenshot FILE.png [--sources]]
#
# --screenshot runs the program in the sandbox on a virtual display, writes a
# picture of its main window (with --sources: of its Time sources window) to
# FILE.png and stops.
set -euo pipefail
cd "$(dirname "$0")"

sandbox=
screenshot=
sources=
while [ $# -gt 0 ]; do
    case $1 in
    --sandbox) sandbox=1 ;;
    --screenshot)
        [ $# -ge 2 ] || { echo "run.sh: --screenshot needs a file name" >&2; exit 2; }
        screenshot=$2
        shift
        ;;
    --sources) sources=1 ;;
    *) echo "usage: ./run.sh [--sandbox] [--screenshot FILE.png [--sources]]" >&2; exit 2 ;;
    esac
    shift
done

if [ -z "$screenshot" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the" >&2
    echo "program cannot open its window. Run it from a desktop session, or take a picture" >&2
    echo "of it with: ./run.sh --sandbox --screenshot FILE.png" >&2
    exit 1
fi

source scripts/setup.sh
vorn_install_dependencies

# Installed under /usr: the system bus and polkit read the helper's files
# only from there.
BUILD_DIR=${VORN_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

systemd_runs() {
    [ "$(cat /proc/1/comm 2>/dev/null)" = systemd ] &&
        dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetId >/dev/null 2>&1
}

if [ -n "$screenshot" ] && [ -z "$sandbox" ]; then
    echo "run.sh: a screenshot is always taken in the sandbox."
    sandbox=1
fi
if [ -z "$sandbox" ] && ! systemd_runs; then
    echo "run.sh: this machine does not run systemd, so the program uses the sandbox."
    sandbox=1
fi

if [ -n "$sandbox" ]; then
    echo "run.sh: starting vorn-admin-time in the SANDBOX: sample services and files, nothing on"
    echo "this machine is changed."
    args=(--build "$BUILD_DIR")
    [ -n "$screenshot" ] && args+=(--screenshot "$screenshot")
    [ -n "$screenshot" ] && [ -n "$sources" ] && args+=(--sources)
    exec sandbox/vorn-sandbox "${args[@]}"
fi

if [ ! -f /usr/share/dbus-1/system-services/org.vorn.admin.helper.service ]; then
    echo "run.sh: the privileged helper is not installed; installing vorn-admin-time system-wide"
    echo "(cmake --install $BUILD_DIR, prefix /usr)."
    if [ "$(id -u)" -eq 0 ]; then
        cmake --install "$BUILD_DIR"
        ldconfig
    else
        sudo cmake --install "$BUILD_DIR"
        sudo ldconfig
    fi
fi
echo "run.sh: starting vorn-admin-time against this machine's REAL system: its changes are real."
exec "$BUILD_DIR/app/vorn-admin-time"
