# Shared by the fake status tools in ../bin. A tool sets TOOL and defines
# default_output (prints the usual report, returns the usual exit status),
# then calls run_tool "$@".
#
# Knobs in $VORN_FAKE_STATE/tools: <tool>.sleep (seconds to wait first),
# <tool>.out (printed instead of the default), <tool>.rc (exit status).
# Every call is appended to $VORN_FAKE_STATE/tools.log.

state=${VORN_FAKE_STATE:?VORN_FAKE_STATE is not set}

unit_active() {
    [ "$(cat "$state/units/$1/active" 2>/dev/null)" = active ]
}

any_time_unit_active() {
    for u in ntp.service chrony.service openntpd.service systemd-timesyncd.service \
        timemaster.service; do
        unit_active "$u" && return 0
    done
    return 1
}

run_tool() {
    printf '%s\n' "$TOOL $*" >>"$state/tools.log"
    knob="$state/tools/$TOOL"
    [ -f "$knob.sleep" ] && sleep "$(cat "$knob.sleep")"
    if [ -f "$knob.out" ]; then
        cat "$knob.out"
        rc=0
    else
        default_output "$@"
        rc=$?
    fi
    [ -f "$knob.rc" ] && rc=$(cat "$knob.rc")
    exit "$rc"
}
