#!/usr/bin/env bash
# The end-to-end stage: the real editors started as processes on a private X
# screen (Xvfb, 1280x800, with openbox as window manager) and driven with real key
# events (XTEST through xdotool), in 简体中文 and English: the Qt editor from
# build/, then the Windows editor from build-win/ under Wine, in the Wine prefix
# the Windows stage (50-windows.sh) made, which is why this stage runs after it.
# Each flow is checked by what lands in the file and by what the process does
# (tests/end-to-end/flows.sh). A failed flow leaves its steps, the program's
# output and a screenshot in build/end-to-end/.
#   bash scripts/test.d/60-end-to-end.sh
#   SG8_END_TO_END=qt bash scripts/test.d/60-end-to-end.sh   # the Qt editor only
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/step.sh end-to-end
root=$PWD
started=$SECONDS
programs=${SG8_END_TO_END:-qt wine}

# Set here, not taken from the caller: a UTF-8 locale (Wine maps file names through
# it), a temporary folder, a real X display of our own rather than Qt's offscreen.
export LC_ALL=C.UTF-8 LANG=C.UTF-8 TMPDIR="${TMPDIR:-/tmp}"
unset LANGUAGE DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SG8GEN_LANG SG8GEN_BACKUP_DIR
mkdir -p "$TMPDIR"
export WINEPREFIX=$root/build-win/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export PATH=$PATH:/usr/lib/wine

# The Qt editor and sg8gen (which reads the files back) as the sources are now.
if [ -f build/build.ninja ]; then
  step "build the editor and sg8gen" cmake --build build --target sg8gen-editor sg8gen
else
  step "build" bash scripts/build.sh
fi
if [[ " $programs " == *" wine "* ]] && [ ! -f build-win/sg8gen-editor.exe ]; then
  echo "end-to-end: build-win/sg8gen-editor.exe is missing: run scripts/test.d/50-windows.sh first" >&2
  exit 1
fi

export E2E_LOGS=$root/build/end-to-end E2E_SG8GEN=$root/build/cli/sg8gen
rm -rf "$E2E_LOGS"
mkdir -p "$E2E_LOGS"
work=$(mktemp -d)  # in TMPDIR
export E2E_PIDS=$work/editors
xvfb=
wm=
cleanup() {
  if [[ " $programs " == *" wine "* ]]; then wineserver -k >/dev/null 2>&1 || true; fi
  # An editor the flows left running (the stage interrupted), by its own id.
  local pid
  for pid in $(cat "$E2E_PIDS" 2>/dev/null); do
    grep -qa sg8gen-editor "/proc/$pid/cmdline" 2>/dev/null && kill -9 "$pid" 2>/dev/null || true
  done
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  # Without its display a Qt editor left behind ends too.
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A screen of a laptop's size (Xvfb picks a free display number) and a window manager.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "end-to-end: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "end-to-end: openbox did not start" >&2; exit 1; }

failed=()
report=()
for program in $programs; do
  part_started=$SECONDS
  case $program in
  qt) editor=$root/build/ui/sg8gen-editor ;;
  wine)
    editor=$root/build-win/sg8gen-editor.exe
    # A wineserver left from another display would put the windows there.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    ;;
  *) echo "end-to-end: unknown program \"$program\" in SG8_END_TO_END (qt, wine)" >&2; exit 1 ;;
  esac
  echo "end-to-end: the $program editor"
  bash tests/end-to-end/flows.sh "$program" "$editor" zh-CN en || failed+=("$program")
  report+=("$program $((SECONDS - part_started)) s")
done
echo "end-to-end: ${report[*]}; $((SECONDS - started)) s in all"
if [ ${#failed[@]} -gt 0 ]; then
  echo "end-to-end: flows of the ${failed[*]} editor failed (steps, output and screenshots in $E2E_LOGS)" >&2
  exit 1
fi
