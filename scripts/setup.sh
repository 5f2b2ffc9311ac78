#!/usr/bin/env bash
# Installs the build and test dependencies from Debian's packages when any is
# missing. Sourced by test.sh and run.sh; safe to run again.
set -euo pipefail

VORN_PACKAGES=(
    build-essential cmake pkg-config clang-format
    qtbase5-dev qtbase5-dev-tools libqt5dbus5 libqt5test5 libqt5network5
    qttools5-dev-tools libqt5x11extras5-dev libxcb1-dev
    dbus dbus-daemon
    polkitd util-linux
    xvfb xauth x11-apps x11-utils imagemagick
)

vorn_missing_packages() {
    local p
    for p in "${VORN_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null | grep -q '^ii'; then
            echo "$p"
        fi
    done
}

vorn_install_dependencies() {
    local missing
    missing=$(vorn_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing: $(echo $missing | tr '\n' ' ')"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "Missing packages and no sudo: $missing" >&2
            return 1
        fi
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}
