#!/usr/bin/env bash
# The shared library exports LogicController and AbstractServiceClass only;
# everything else is internal. Qt's own inline members that the compiler
# emits as weak symbols are not ours and are ignored.
set -euo pipefail
lib=$1
unexpected=$(nm -D --defined-only -C "$lib" | cut -d' ' -f3- |
    grep -v -E '^(typeinfo( name)? for |vtable for |non-virtual thunk to )?(LogicController|AbstractServiceClass)(::|$)' |
    grep -v -E '^(typeinfo( name)? for )?Q[A-Za-z]*(::|$)' |
    grep -v -E '^(__bss_start|_edata|_end|_init|_fini|__odr_asan\..*)$' || true)
if [ -n "$unexpected" ]; then
    echo "Unexpected exported symbols:"
    echo "$unexpected"
    exit 1
fi
nm -D --defined-only -C "$lib" | grep -q 'LogicController::LogicController(bool, QObject\*)'
nm -D --defined-only -C "$lib" | grep -q 'AbstractServiceClass::AbstractServiceClass(QWidget\*)'
echo "exports ok"
