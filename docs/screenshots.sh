#!/usr/bin/env bash
# Renders docs/main-window.png, docs/editor-window.png, docs/main-search.png,
# docs/backups-window.png, docs/comparison-window.png and docs/open-dialog.png: the editor started on a copy of examples/demo.bytes
# (saved three times by sg8gen first, so that it has a backup history) under Xvfb
# and Openbox, with the WenQuanYi Micro Hei font; the first general opened by a
# double-click; then the list sorted by 武力 and searched; then 备份… and 比较. Then the
# editor started again without a file, for a Chinese desktop (zh_CN), in a home
# folder whose Steam library holds the game's save folder: Ctrl+O shows Qt's open
# dialog there, and the name typed in it is loaded (the caption names it). Last,
# the main window and the editor in 繁體中文 and English (SG8GEN_LANG).
# Needs the packages of scripts/packages/ui.txt and a built build/ (or BUILD=dir).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
editor="$build/ui/sg8gen-editor"
[ -x "$editor" ] || { echo "screenshots: build the editor first ($editor)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'kill "${app:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp examples/demo.bytes "$work/demo.bytes"
mkdir -p "$work/资料"
cp examples/demo.bytes "$work/其他存档.bytes"
export SG8GEN_BACKUP_DIR="$work/history"
# The game's save folder as Proton keeps it, in a home folder of the script's own.
saves="$work/home/.steam/steam/steamapps/compatdata/1/pfx/drive_c/users/steamuser/AppData/LocalLow/UserJoy/SG8"
mkdir -p "$saves/旧存档"
cp examples/demo.bytes "$saves/自创武将.bytes"
cp examples/demo.bytes "$saves/备用存档.bytes"
for lifespan in 60 61 62; do
  "$build/cli/sg8gen" set "$work/demo.bytes" --index 1 "lifespan=$lifespan" >/dev/null
  sleep 1  # versions are named by the second
done

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A window manager draws the title bars, so the captions show.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# Qt picks the font through fontconfig; name the CJK one so the rendering doesn't
# depend on what else is installed.
mkdir -p "$work/fontconfig"
cat > "$work/fontconfig/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias><family>sans-serif</family><prefer><family>WenQuanYi Micro Hei</family></prefer></alias>
</fontconfig>
CONF
export FONTCONFIG_FILE="$work/fontconfig/fonts.conf"

# 简体中文 first, whatever the locale says; the other languages at the end.
export SG8GEN_LANG=zh-CN
"$editor" "$work/demo.bytes" 2>"$work/editor.log" &
app=$!

wait_for_window() {
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "screenshots: no window named $1" >&2
  cat "$work/editor.log" >&2
  kill -0 "$app" 2>/dev/null && echo "(the editor is running)" >&2
  exit 1
}

# The editor's window other than the main one (a dialog, the editor), by its process.
other_window() {
  for _ in $(seq 100); do
    other="$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -vx "$main" | head -1 || true)"
    [ -n "$other" ] && { echo "$other"; return 0; }
    sleep 0.1
  done
  return 1
}

main="$(wait_for_window 'Tarvo')"
sleep 1  # the load runs on a worker; let the rows arrive and be drawn
import -frame -window "$main" docs/main-window.png

# Double-click the first row: the list starts 48 pixels down, under its header.
xdotool mousemove --window "$main" 60 75 click 1 sleep 0.2 click --repeat 2 --delay 80 1
editorWindow="$(wait_for_window '自创武将')"
sleep 0.5
import -frame -window "$editorWindow" docs/editor-window.png
xdotool key Escape  # to the editor, which has the focus
sleep 0.5

# Sort by 武力 (column 6: the header's middle) and search for a surname.
xdotool mousemove --window "$main" 393 58 click 1
sleep 0.3
xdotool mousemove --window "$main" 680 24 click 1
sleep 0.2
xdotool type --delay 100 "赵"
sleep 0.5
import -frame -window "$main" docs/main-search.png

xdotool mousemove --window "$main" 312 24 click 1
backups="$(wait_for_window '备份历史')"
sleep 0.5
import -frame -window "$backups" docs/backups-window.png
# 比较 on the newest version (selected): what differs from the open file.
xdotool mousemove --window "$backups" 244 304 click 1
comparison="$(wait_for_window '与备份版本比较')"
sleep 0.8
import -frame -window "$comparison" docs/comparison-window.png
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.5

# Again without a file: Ctrl+O opens the dialog in the game's save folder, which
# is also the first place on its left; a click picks the third row, Return loads it.
kill "$app"
wait "$app" 2>/dev/null || true
HOME="$work/home" LANG=zh_CN.UTF-8 LC_CTYPE=C.UTF-8 "$editor" 2>"$work/editor.log" &
app=$!
main="$(wait_for_window 'Tarvo')"
xdotool windowactivate --sync "$main" key ctrl+o
# Found as the editor's other window: without the zh_CN locale installed, Qt
# writes the legacy title property that xdotool matches in the wrong encoding.
dialog="$(other_window)" || { echo "screenshots: Ctrl+O showed no dialog" >&2; exit 1; }
[ "$(xdotool getwindowname "$dialog")" = 存档文件 ] || { echo "screenshots: the dialog is not 存档文件" >&2; exit 1; }
sleep 0.5
xdotool mousemove --window "$dialog" 150 107 click 1
sleep 0.3
import -frame -window "$dialog" docs/open-dialog.png
xdotool key Return
for _ in $(seq 100); do
  [[ "$(xdotool getwindowname "$main")" == "自创武将.bytes - "* ]] && break
  sleep 0.1
done
[[ "$(xdotool getwindowname "$main")" == "自创武将.bytes - "* ]] || { echo "screenshots: the chosen file did not load" >&2; exit 1; }
kill "$app"
wait "$app" 2>/dev/null || true

# The main window and the editor in the other two languages, as a player whose
# system speaks them sees the program.
for lang in zh-TW en; do
  SG8GEN_LANG=$lang "$editor" "$work/demo.bytes" 2>"$work/editor.log" &
  app=$!
  main="$(wait_for_window 'Tarvo')"
  sleep 1
  import -frame -window "$main" "docs/main-window.$lang.png"
  xdotool mousemove --window "$main" 60 75 click 1 sleep 0.2 click --repeat 2 --delay 80 1
  editorWindow="$(other_window)" || { echo "screenshots: the editor did not open in $lang" >&2; exit 1; }
  sleep 0.5
  import -frame -window "$editorWindow" "docs/editor-window.$lang.png"
  kill "$app"
  wait "$app" 2>/dev/null || true
done
echo "screenshots: wrote docs/main-window.png, docs/editor-window.png, docs/main-search.png, docs/backups-window.png, docs/comparison-window.png, docs/open-dialog.png, and docs/main-window.LANG.png and docs/editor-window.LANG.png for zh-TW and en"
