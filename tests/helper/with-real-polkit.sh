#!/bin/sh
# with-real-polkit.sh PROGRAM [ARGS...]
# Runs PROGRAM beside Debian's polkitd on a private bus, in a mount namespace
# of its own where polkit's actions directory holds only the helper's
# .policy and its rules directories are empty; nothing on the machine changes.
# PROGRAM finds the bus in DBUS_SESSION_BUS_ADDRESS (and, like polkitd, in
# DBUS_SYSTEM_BUS_ADDRESS). Exits 77 (skipped) where unshare is not permitted.
set -eu

polkitd=/usr/lib/polkit-1/polkitd
policy="${VORN_SOURCE_DIR:?}/platform/helper/org.vorn.admin.helper.policy"

if [ "${VORN_PRIVATE_MOUNTS:-}" != 1 ]; then
    if [ ! -x "$polkitd" ]; then
        echo "$polkitd is missing: scripts/setup.sh installs the package polkitd" >&2
        exit 1
    fi
    if ! unshare -m true 2>/dev/null; then
        echo "SKIP: unshare -m is not permitted here (it needs root):" \
            "the helper is not tested against the real polkitd"
        exit 77
    fi
    VORN_PRIVATE_MOUNTS=1 exec unshare -m "$0" "$@"
fi

# Mounts made from here on stay in this namespace.
mount --make-rprivate /
work=$(mktemp -d)
bus_pid=""
polkit_pid=""
cleanup() {
    # polkitd's threads may outlive a wait here: it is not waited for, and
    # its output goes to a file, so that nothing holds the caller's pipes.
    if [ -n "$polkit_pid" ]; then kill "$polkit_pid" 2>/dev/null || true; fi
    if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# polkitd drops to its own user; an unprivileged caller needs the bus socket.
chmod 755 "$work"
mkdir "$work/actions" "$work/rules"
install -m 644 "$policy" "$work/actions/"
mkdir -p /usr/share/polkit-1/actions
mount --bind "$work/actions" /usr/share/polkit-1/actions
for rules in /usr/share/polkit-1/rules.d /etc/polkit-1/rules.d; do
    if [ -d "$rules" ]; then
        mount --bind "$work/rules" "$rules"
    fi
done

# A bus like the system bus: no unrequested replies pass.
cat > "$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nosyslog > "$work/bus.log" 2>&1 &
bus_pid=$!
tries=0
while [ ! -S "$work/bus" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
        echo "the private bus did not start" >&2
        exit 1
    fi
    sleep 0.05
done
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/bus"
export DBUS_SESSION_BUS_ADDRESS="$DBUS_SYSTEM_BUS_ADDRESS"
"$polkitd" --no-debug > "$work/polkitd.log" 2>&1 &
polkit_pid=$!
status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "polkitd said:" >&2
    cat "$work/polkitd.log" >&2
fi
exit "$status"
