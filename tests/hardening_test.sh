#!/bin/sh
# Checks the Linux program the way a distribution's reviewer does: with
# hardening-check, and readelf for what a program in /usr/bin must not carry.
# Usage: hardening_test.sh PROGRAM [COMPILE_COMMANDS.JSON]
#   With the compile commands, also checks that every compile had the
#   fortify and control-flow flags with optimisation, and that main opens
#   with endbr64 (this needs the program's symbols).
set -eu
program=$1
commands=${2:-}
fail() { echo "FAIL: $*" >&2; exit 1; }

# It exits non-zero for the checks Debian 12 cannot pass (its C runtime objects
# carry no control-flow marks; read() cannot be fortified); those are not asked.
report=$(hardening-check "$program" || true)
for property in "Position Independent Executable" "Stack protected" "Read-only relocations" \
    "Immediate binding"; do
    echo "$report" | grep -q "^ $property: yes" || fail "$property is not yes:
$report"
done
! readelf -dW "$program" | grep -qE '\((RUNPATH|RPATH)\)' || fail "$program searches for libraries by RUNPATH"
! readelf -SW "$program" | grep -q ' \.comment ' || fail "$program carries a .comment section"

if [ -n "$commands" ]; then
    total=$(grep -c '"command"' "$commands")
    for flag in "-D_FORTIFY_SOURCE=2" "-fcf-protection" "-fstack-protector-strong" "-fstack-clash-protection"; do
        with=$(grep '"command"' "$commands" | grep -cF -- " $flag") || true
        [ "$with" -eq "$total" ] || fail "$with of $total compiles have $flag"
    done
    unoptimised=$(grep '"command"' "$commands" | grep -cvE -- ' -O[123s]') || true
    [ "$unoptimised" -eq 0 ] || fail "$unoptimised compiles fortify without optimisation"
    objdump -d --no-show-raw-insn "$program" | awk '/<main>:/ { getline; print; exit }' | grep -q endbr64 \
        || fail "main does not open with endbr64"
fi
echo "hardening: PIE, stack protector, RELRO, BIND_NOW; no RUNPATH, no .comment"
