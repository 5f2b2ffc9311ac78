#!/usr/bin/env bash
# The shared library exports LogicController and AbstractServiceClass only;
# everything else is internal. Weak symbols are instantiations of templates
# and inline members from Qt's and the standard library's headers, emitted
# wherever they are used, and are not ours to export or hide.
set -euo pipefail
lib=$1
strong=$(nm -D --defined-only "$lib" | awk '$2 !~ /^[WVuvw]$/ { print $3 }' | c++filt)
unexpected=$(echo "$strong" |
    grep -v -E '^(typeinfo( name)? for |vtable for |non-virtual thunk to )?(LogicController|AbstractServiceClass)(::|$)' |
    grep -v -E '^(__bss_start|_edata|_end|_init|_fini|__odr_asan\..*)$' || true)
if [ -n "$unexpected" ]; then
    echo "Unexpected exported symbols:"
    echo "$unexpected"
    exit 1
fi
echo "$strong" | grep -q -F 'LogicController::LogicController(bool, QObject*)'
echo "$strong" | grep -q -F 'AbstractServiceClass::AbstractServiceClass(QWidget*)'
echo "exports ok"
