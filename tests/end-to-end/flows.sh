#!/usr/bin/env bash
# The editor as a player drives it: the real program started as a process on an
# X display with a window manager, keys pressed through XTEST, and each flow
# checked by what lands in the file and by what the process does (it ends when
# closed, within 3 s after 否 to "save first?").
#   DISPLAY=:N E2E_LOGS=DIR E2E_SG8GEN=build/cli/sg8gen \
#     bash tests/end-to-end/flows.sh qt build/ui/sg8gen-editor zh-CN en
#   (wine build-win/sg8gen-editor.exe under WINEPREFIX for the Windows editor)
# Answers 0 when every flow passed in every language named.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/end-to-end/lib.sh
source "$here/lib.sh"

[ $# -ge 3 ] || { echo "usage: flows.sh qt|wine EDITOR LANGUAGE..." >&2; exit 2; }
use_program "$1" "$2"
shift 2
: "${DISPLAY:?flows.sh needs an X display with a window manager}" "${E2E_LOGS:?}" "${E2E_SG8GEN:?}"
mkdir -p "$E2E_LOGS"
E2E_WORK=$(mktemp -d)
trap 'rm -rf "$E2E_WORK"' EXIT
demo=$(cd "$here/../.." && pwd)/examples/demo.bytes

# The first general of the example is a man (性别 1) with 头像 301.
[ "$(first_general "$demo" gender)" = 1 ] && [ "$(first_general "$demo" portraitId)" = 301 ] ||
    { echo "end-to-end: examples/demo.bytes no longer starts with the general the flows expect" >&2; exit 2; }

# edit_portrait MAIN VALUE: Enter on the list's selected row opens the editor;
# 头像, the first number box, is seven Tabs from 姓, where the editor opens;
# Enter in a number box confirms.
edit_portrait()
{
    press "$1" Return
    wait_window "$EDITOR"
    local editor=$SHOWN
    press "$editor" Tab Tab Tab Tab Tab Tab Tab Home shift+End  # 名 字号 列传 性别 对话 语音 头像
    type_into "$editor" "$2"
    press "$editor" Return
    wait_gone "$editor" "the editor"
}

# Opened from the command line. In the editor, 性别 is changed through its open
# list, and a second open list is closed by Escape, which must leave the editor
# open; 头像 is typed; Enter confirms. Ctrl+S, the backup question answered Y.
# Alt+F4 (the window manager's close) then ends the process.
flow_edit_save_backup()
{
    local file=$FLOW_DIR/edit.bytes windows
    cp "$demo" "$file"
    start_editor "$file"
    wait_window "edit.bytes - $MAIN" 60
    local main=$SHOWN
    press "$main" Return  # the load selects the first row and gives the list the keyboard
    wait_window "$EDITOR"
    local editor=$SHOWN
    windows=$(window_count)
    press "$editor" Tab Tab Tab Tab alt+Down  # 名 字号 列传 性别, and open its list
    wait_until "性别's list to open" 10 count_is $((windows + 1))
    press "$editor" Down Return  # 女
    wait_until "性别's list to close" 10 count_is "$windows"
    press "$editor" alt+Down
    wait_until "性别's list to open again" 10 count_is $((windows + 1))
    press "$editor" Escape  # closes the list, not the editor
    wait_until "Escape to close the list" 10 count_is "$windows"
    press "$editor" Tab Tab Tab Home shift+End  # 对话 语音 头像
    type_into "$editor" 4321
    press "$editor" Return
    wait_gone "$editor" "the editor"
    wait_window "edit.bytes* - $MAIN"
    press "$SHOWN" ctrl+s
    wait_window "$BACKUP_QUESTION"
    press "$SHOWN" y
    wait_window "edit.bytes - $MAIN"
    expect_same_file "$file.bak" "$demo"
    expect_field "$file" gender 2
    expect_field "$file" portraitId 4321
    press "$SHOWN" alt+F4
    expect_process_end 10
}

# Started without a file: Ctrl+O, the path typed into the open dialog, Enter; the
# keyboard is back on the list, whose first row Enter opens. An edit undone with
# Ctrl+Z leaves nothing unsaved: the close asks nothing and the process ends.
flow_open_dialog_undo()
{
    local file=$FLOW_DIR/dialog.bytes
    cp "$demo" "$file"
    start_editor
    wait_window "$MAIN" 60
    press "$SHOWN" ctrl+o
    wait_window "$OPEN_DIALOG"
    type_into "$SHOWN" "$(native_path "$file")"
    press "$SHOWN" Return
    wait_window "dialog.bytes - $MAIN"
    local main=$SHOWN
    edit_portrait "$main" 99
    wait_window "dialog.bytes* - $MAIN"
    press "$main" ctrl+z
    wait_window "dialog.bytes - $MAIN"
    press "$main" alt+F4
    expect_process_end 10
    expect_same_file "$file" "$demo"
    expect_no_file "$file.bak"
}

# Ctrl+S answered N writes the edit and no backup; a second edit (Enter on the
# list after the question) left unsaved makes the close ask "save first?", and 否
# ends the process within 3 s, the file keeping the first edit.
flow_unsaved_close()
{
    local file=$FLOW_DIR/unsaved.bytes
    cp "$demo" "$file"
    start_editor "$file"
    wait_window "unsaved.bytes - $MAIN" 60
    local main=$SHOWN
    edit_portrait "$main" 11
    wait_window "unsaved.bytes* - $MAIN"
    press "$main" ctrl+s
    wait_window "$BACKUP_QUESTION"
    press "$SHOWN" n
    wait_window "unsaved.bytes - $MAIN"
    expect_field "$file" portraitId 11
    expect_no_file "$file.bak"
    edit_portrait "$main" 22
    wait_window "unsaved.bytes* - $MAIN"
    press "$main" alt+F4
    wait_window "$UNSAVED_QUESTION"
    press "$SHOWN" n
    expect_process_end 3
    expect_field "$file" portraitId 11
    expect_no_file "$file.bak"
}

for E2E_LANG in "$@"; do
    MAIN=$(caption "Tarvo - Quelbrin - 测试版0.3  【Pellix】")
    EDITOR=$(caption "自创武将")
    OPEN_DIALOG=$(caption "存档文件")
    BACKUP_QUESTION=$(caption "备份提示")
    UNSAVED_QUESTION=$(caption "提示")
    for flow in edit_save_backup open_dialog_undo unsaved_close; do
        run_flow "${flow//_/-}" "flow_$flow"
    done
done
exit $((E2E_FAILED > 0))
