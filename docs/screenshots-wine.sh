#!/usr/bin/env bash
# Renders docs/main-window-wine.png, docs/editor-window-wine.png and
# docs/open-dialog-wine.png: the Windows
# editor (build-win/sg8gen-editor.exe, from scripts/test.d/50-windows.sh) started
# under Wine on a copy of examples/demo.bytes, under Xvfb and Openbox, then the
# first general opened in the editor by a double-click. Then the editor started
# again without a file, with the game's save folder in the prefix's profile:
# Ctrl+O shows Windows' open dialog (Wine's) there, and the file picked in it is
# loaded (the caption names it). The dialog's own chrome follows Wine's locale,
# English here (C.UTF-8); the editor speaks 简体中文 (SG8GEN_LANG). Last, the
# editor under a Taiwanese locale, which it follows: docs/main-window-wine.zh-TW.png
# and docs/editor-window-wine.zh-TW.png, and sg8gen in a console window
# (docs/cli-console-wine.en.png, docs/cli-console-wine.zh-TW.png).
# Needs the packages of scripts/packages/ui.txt and windows.txt (BUILD_WIN=dir for
# another build folder).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${BUILD_WIN:-build-win}"
[ -d "$out" ] && out="$(cd "$out" && pwd)"  # Wine takes only an absolute prefix
editor="$out/sg8gen-editor.exe"
[ -f "$editor" ] || { echo "screenshots-wine: build the Windows editor first ($editor)" >&2; exit 1; }

export LC_ALL=C.UTF-8 LANG=C.UTF-8 WINEPREFIX="$out/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" PATH="$PATH:/usr/lib/wine"
work="$(mktemp -d)"
# The game's save folder in the profile of the prefix's user, for as long as the script runs.
profile="$WINEPREFIX/drive_c/users/$(id -un)"
[ -d "$profile" ] || { echo "screenshots-wine: no profile folder $profile in the prefix" >&2; exit 1; }
[ -e "$profile/AppData/LocalLow/UserJoy" ] && { echo "screenshots-wine: the prefix already has a game folder" >&2; exit 1; }
saves="$profile/AppData/LocalLow/UserJoy/SG8"
trap 'kill "${app:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true; wineserver -k 2>/dev/null || true; rm -rf "$work" "$profile/AppData/LocalLow/UserJoy"' EXIT
cp examples/demo.bytes "$work/demo.bytes"
mkdir -p "$work/资料"
cp examples/demo.bytes "$work/其他存档.bytes"
export SG8GEN_BACKUP_DIR="$work/history"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# In 简体中文 whatever Wine's locale (C.UTF-8 would make it English).
export SG8GEN_LANG=zh-CN
wine64 "$editor" "$work/demo.bytes" >"$work/editor.log" 2>&1 &
app=$!

wait_for_window() {
  for _ in $(seq 300); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "screenshots-wine: no window named $1" >&2
  cat "$work/editor.log" >&2
  exit 1
}

main="$(wait_for_window 'Tarvo')"
sleep 2  # the load runs on a worker; let the rows arrive and be drawn
import -frame -window "$main" docs/main-window-wine.png

# Double-click the first row: the list starts 48 pixels down, under its header.
xdotool mousemove --window "$main" 60 75 click 1 sleep 0.2 click --repeat 2 --delay 80 1
editorWindow="$(wait_for_window '自创武将')"
sleep 1
import -frame -window "$editorWindow" docs/editor-window-wine.png
xdotool key Escape  # to the editor, which has the focus
sleep 1

# Again without a file: Ctrl+O opens the dialog in the game's save folder, which
# is also the first place on its left; the file picked in it loads.
mkdir -p "$saves/旧存档"
cp examples/demo.bytes "$saves/自创武将.bytes"
cp examples/demo.bytes "$saves/备用存档.bytes"
kill "$app"
wait "$app" 2>/dev/null || true
wineserver -w
wine64 "$editor" >"$work/editor.log" 2>&1 &
app=$!
main="$(wait_for_window 'Tarvo')"
sleep 1
xdotool windowactivate --sync "$main" key ctrl+o
dialog="$(wait_for_window '^存档文件$')"
sleep 2
# A click on the second row puts its name into 文件名：, Return opens it.
xdotool mousemove --window "$dialog" 210 64 click 1
sleep 0.5
import -frame -window "$dialog" docs/open-dialog-wine.png
xdotool key Return
wait_for_window '^自创武将.bytes - ' >/dev/null
kill "$app"
wait "$app" 2>/dev/null || true
wineserver -k
wineserver -w

# A Taiwanese Windows: Wine's locale zh_TW.UTF-8, no SG8GEN_LANG. The editor
# takes 繁體中文 from the system's UI language (GetUserDefaultUILanguage).
if locale -a | grep -qix 'zh_TW.utf8'; then
  LC_ALL=zh_TW.UTF-8 LANG=zh_TW.UTF-8 SG8GEN_LANG='' wine64 "$editor" "$work/demo.bytes" >"$work/editor.log" 2>&1 &
  app=$!
  main="$(wait_for_window 'Tarvo')"
  sleep 2
  import -frame -window "$main" docs/main-window-wine.zh-TW.png
  xdotool mousemove --window "$main" 60 75 click 1 sleep 0.2 click --repeat 2 --delay 80 1
  editorWindow="$(wait_for_window '自創武將')"
  sleep 1
  import -frame -window "$editorWindow" docs/editor-window-wine.zh-TW.png
  kill "$app"
  wait "$app" 2>/dev/null || true
  # sg8gen in a console window: English by --lang, then 繁體中文 by the locale.
  cp "$out/sg8gen.exe" "$work/"
  for shot in "en|sg8gen.exe --lang en list --help && sg8gen.exe --lang en set demo.bytes" "zh-TW|sg8gen.exe list demo.bytes"; do
    (cd "$work" && LC_ALL=zh_TW.UTF-8 LANG=zh_TW.UTF-8 SG8GEN_LANG='' wine64 wineconsole cmd /k "${shot#*|}" >/dev/null 2>&1 &)
    sleep 6
    console="$(xdotool search --onlyvisible --class wineconsole 2>/dev/null | tail -1 || true)"
    [ -n "$console" ] || console="$(xdotool search --onlyvisible --name 'sg8gen|cmd' 2>/dev/null | tail -1)"
    import -window "$console" "docs/cli-console-wine.${shot%%|*}.png"
    xdotool windowkill "$console" 2>/dev/null || true
  done
  echo "screenshots-wine: wrote docs/main-window-wine.zh-TW.png, docs/editor-window-wine.zh-TW.png and docs/cli-console-wine.{en,zh-TW}.png"
else
  echo "screenshots-wine: no zh_TW.UTF-8 locale here (localedef -i zh_TW -f UTF-8 zh_TW.UTF-8): no 繁體中文 pictures" >&2
fi
echo "screenshots-wine: wrote docs/main-window-wine.png, docs/editor-window-wine.png and docs/open-dialog-wine.png"
