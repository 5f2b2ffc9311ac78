#!/usr/bin/env bash
# Fetches chronyd for the helper's tests without installing chrony (which
# would replace the machine's other time daemons): the package is downloaded
# into CACHE_DIR and unpacked there. Prints the path of a chronyd that runs;
# exits non-zero when none could be had. Safe to run again.
set -euo pipefail

cache=${1:?usage: fetch-chronyd.sh CACHE_DIR}
chronyd="$cache/root/usr/sbin/chronyd"

works() {
    [ -x "$chronyd" ] && "$chronyd" -p -f /dev/null >/dev/null 2>&1
}

if ! works; then
    mkdir -p "$cache"
    cd "$cache"
    rm -rf root ./chrony_*.deb
    if ! apt-get download chrony >/dev/null 2>&1; then
        # A fresh machine may not have package lists yet.
        if [ "$(id -u)" -eq 0 ]; then
            apt-get update -qq >/dev/null 2>&1 || true
        fi
        apt-get download chrony >/dev/null 2>&1
    fi
    dpkg-deb -x ./chrony_*.deb root
    works
fi
echo "$chronyd"
