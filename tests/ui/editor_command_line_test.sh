#!/bin/sh
# sg8gen-editor started as a process: --help and --version print to standard
# output and end, without a display; an unknown option is a usage error (exit
# code 2, said on standard error), never a file to open.
# Usage: editor_command_line_test.sh PATH-TO-sg8gen-editor
set -u
editor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() { # DESCRIPTION CONDITION...
    what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what"
        echo "--- out:"; cat "$work/out"; echo "--- err:"; cat "$work/err"
        failed=1
    fi
}
run() { # EXPECTED-CODE ENV-AND-ARGUMENTS...
    expected=$1
    shift
    timeout 60 env "$@" >"$work/out" 2>"$work/err"
    code=$?
    check "exit code $code, expected $expected: $*" test "$code" -eq "$expected"
}

run 0 -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM SG8GEN_LANG=en "$editor" --help
check "usage on standard output" grep -q '^Usage: sg8gen-editor' "$work/out"
check "usage names --version" grep -q -- '--version' "$work/out"

run 0 -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM SG8GEN_LANG=zh-CN "$editor" --version
check "the version on standard output" grep -q '^sg8gen-editor [0-9]' "$work/out"

run 2 QT_QPA_PLATFORM=offscreen SG8GEN_LANG=en "$editor" --foo
check "the unknown option named on standard error" grep -q -- '--foo' "$work/err"
check "nothing on standard output" test ! -s "$work/out"

exit $failed
