# shellcheck shell=bash
# Helpers for the end-to-end flows: the editor started as a process on a real X
# display, its windows found by their captions, every wait a poll with a limit,
# keys pressed through XTEST (xdotool), and a failure reported with a screenshot,
# the flow's steps and the program's output.
#
# The caller sets DISPLAY (a screen with a window manager), E2E_LOGS (a folder for
# the logs and screenshots), E2E_WORK (a scratch folder), E2E_SG8GEN (the Linux
# sg8gen, which reads the files back), optionally E2E_PIDS (a file that collects
# the editors' process ids) and, through use_program, which editor runs.
# No helper that can fail the flow is called inside $(...): a failure there would
# end only the subshell. wait_window leaves the window's id in SHOWN.

E2E_KIND=
E2E_CLASS=
E2E_EDITOR=
E2E_LANG=zh-CN

# use_program qt PATH | wine PATH: the Qt editor, or the Windows one under wine64.
use_program()
{
    E2E_KIND=$1
    E2E_EDITOR=$2
    # Qt names the window class after the program, Wine after the .exe.
    E2E_CLASS=$(basename "$E2E_EDITOR")
    case $E2E_KIND in
    qt | wine) ;;
    *) echo "end-to-end: unknown program kind \"$E2E_KIND\" (qt or wine)" >&2; return 2 ;;
    esac
    if [ ! -f "$E2E_EDITOR" ]; then
        echo "end-to-end: $E2E_EDITOR is missing" >&2
        return 2
    fi
}

# native_path PATH: the path as the program takes it (under Wine, through drive Z:).
native_path()
{
    if [ "$E2E_KIND" = wine ]; then
        printf 'Z:%s\n' "${1//\//\\}"
    else
        printf '%s\n' "$1"
    fi
}

# caption TEXT: a text of the program in E2E_LANG. The catalog is keyed by the
# 简体中文 text; po/<lang>.po holds the translation.
caption()
{
    if [ "$E2E_LANG" = zh-CN ]; then
        printf '%s\n' "$1"
        return
    fi
    local po found
    po="$(dirname "${BASH_SOURCE[0]}")/../../po/$E2E_LANG.po"
    found=$(awk -v id="msgid \"$1\"" '
        /^msgctxt / { context = 1; next }
        $0 == id && !context { getline; sub(/^msgstr "/, ""); sub(/"$/, ""); print; exit }
        { context = 0 }' "$po")
    if [ -z "$found" ]; then
        echo "end-to-end: no translation of \"$1\" in $po" >&2
        return 1
    fi
    printf '%s\n' "$found"
}

# ---- one flow -----------------------------------------------------------------

E2E_FAILED=0

# run_flow NAME FUNCTION: runs FUNCTION in a subshell with a deadline of
# E2E_FLOW_SECONDS and a fresh folder (FLOW_DIR); counts a failure in E2E_FAILED.
# The flow's steps go to E2E_LOGS/<kind>-<lang>-<name>.log, the program's output
# to .output and a failure's screenshot to .png; a flow that passes leaves none
# of them unless E2E_SHOTS is set. Not to be called after || or &&, which would
# switch off set -e inside the flow.
run_flow()
{
    local name=$1 function=$2
    local tag="$E2E_KIND-$E2E_LANG-$name"
    local started=${EPOCHREALTIME/./} status
    set +e
    (
        set -e
        FLOW_TAG=$tag
        FLOW_LOG=$E2E_LOGS/$tag.log
        FLOW_OUTPUT=$E2E_LOGS/$tag.output
        FLOW_DIR=$(mktemp -d "$E2E_WORK/$name.XXXXXX")
        FLOW_DEADLINE=$((SECONDS + ${E2E_FLOW_SECONDS:-150}))
        EDITOR_PID=
        : >"$FLOW_LOG"
        : >"$FLOW_OUTPUT"
        trap flow_abandoned EXIT
        "$function"
        trap - EXIT
        end_editor
    )
    status=$?
    set -e
    local tenths=$(((${EPOCHREALTIME/./} - started) / 100000))
    if [ "$status" -eq 0 ]; then
        printf 'end-to-end: %-34s passed in %d.%d s\n' "$tag" $((tenths / 10)) $((tenths % 10))
        if [ -z "${E2E_SHOTS:-}" ]; then rm -f "$E2E_LOGS/$tag".*; fi
    else
        printf 'end-to-end: %-34s FAILED after %d.%d s\n' "$tag" $((tenths / 10)) $((tenths % 10)) >&2
        echo "--- its steps ($E2E_LOGS/$tag.log; screenshot $tag.png):" >&2
        cat "$E2E_LOGS/$tag.log" >&2
        echo "--- the program's output ($E2E_LOGS/$tag.output, last 40 lines):" >&2
        tail -n 40 "$E2E_LOGS/$tag.output" >&2
        echo "---" >&2
        E2E_FAILED=$((E2E_FAILED + 1))
    fi
}

step_note() { echo "[$(date +%T.%3N)] $*" >>"$FLOW_LOG"; }

# fail MESSAGE: ends the flow: notes why and what is on the screen, takes a
# screenshot, ends the program.
fail()
{
    trap - EXIT
    step_note "FAILED: $*"
    step_note "the program's windows: $(shown_windows)"
    import -window root "$E2E_LOGS/$FLOW_TAG.png" 2>>"$FLOW_LOG" || true
    end_editor
    exit 1
}

# A command of the flow that fails unexpectedly (set -e) fails the flow the same way.
flow_abandoned() { fail "a command of the flow failed (status $?)"; }

# ---- the process ----------------------------------------------------------------

# start_editor [FILE]: starts the editor in E2E_LANG, with FILE on its command
# line; its backup history goes into the flow's folder.
start_editor()
{
    local arguments=() history=$FLOW_DIR/history
    if [ $# -gt 0 ]; then arguments=("$(native_path "$1")"); fi
    mkdir -p "$history"
    step_note "start the $E2E_KIND editor in $E2E_LANG: ${arguments[*]:-(no file)}"
    if [ "$E2E_KIND" = wine ]; then
        SG8GEN_LANG=$E2E_LANG SG8GEN_BACKUP_DIR=$(native_path "$history") \
            wine64 "$E2E_EDITOR" "${arguments[@]}" >>"$FLOW_OUTPUT" 2>&1 &
    else
        mkdir -p "$FLOW_DIR/home" "$FLOW_DIR/runtime"
        chmod 700 "$FLOW_DIR/runtime"
        HOME=$FLOW_DIR/home XDG_RUNTIME_DIR=$FLOW_DIR/runtime QT_QPA_PLATFORM=xcb SG8GEN_LANG=$E2E_LANG \
            SG8GEN_BACKUP_DIR=$history "$E2E_EDITOR" "${arguments[@]}" >>"$FLOW_OUTPUT" 2>&1 &
    fi
    EDITOR_PID=$!
    # For the caller's clean-up, should the flows themselves be killed.
    if [ -n "${E2E_PIDS:-}" ]; then echo "$EDITOR_PID" >>"$E2E_PIDS"; fi
}

editor_running()
{
    [ -n "$EDITOR_PID" ] || return 1
    local state
    state=$(sed 's/.*) //' "/proc/$EDITOR_PID/stat" 2>/dev/null | cut -c1) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

# expect_process_end SECONDS: the editor's process ends within SECONDS (a
# fraction allowed) with exit code 0.
expect_process_end()
{
    local limit_ms start=${EPOCHREALTIME/./} code=0
    limit_ms=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')
    while editor_running; do
        if (((${EPOCHREALTIME/./} - start) / 1000 > limit_ms)); then
            fail "the editor's process is still running $1 s after the close; its windows: $(shown_windows)"
        fi
        sleep 0.05
    done
    wait "$EDITOR_PID" || code=$?
    step_note "the process ended $(((${EPOCHREALTIME/./} - start) / 1000)) ms after the close, exit code $code"
    EDITOR_PID=
    [ "$code" -eq 0 ] || fail "the editor ended with exit code $code"
}

# end_editor: ends a program the flow left running.
end_editor()
{
    [ -n "$EDITOR_PID" ] || return 0
    if editor_running; then
        kill "$EDITOR_PID" 2>/dev/null || true
        for _ in $(seq 30); do editor_running || break; sleep 0.1; done
        if editor_running; then kill -9 "$EDITOR_PID" 2>/dev/null || true; fi
    fi
    wait "$EDITOR_PID" 2>/dev/null || true
    EDITOR_PID=
}

# ---- waiting ------------------------------------------------------------------

# wait_until WHAT SECONDS COMMAND...: polls COMMAND until it succeeds; fails the
# flow after SECONDS, at the flow's deadline, or when the program ends meanwhile.
wait_until()
{
    local what=$1 limit=$2
    shift 2
    local end=$((SECONDS + limit))
    if ((end > FLOW_DEADLINE)); then end=$FLOW_DEADLINE; fi
    until "$@"; do
        if ((SECONDS >= end)); then fail "gave up after $limit s waiting for $what"; fi
        editor_running || fail "the editor's process ended while waiting for $what"
        sleep 0.1
    done
}

# ---- windows --------------------------------------------------------------------

regex_of() { printf '%s' "$1" | sed 's/[][\\.*^$()+?{}|]/\\&/g'; }

# program_windows: the ids of the program's shown windows.
program_windows() { xdotool search --onlyvisible --class "^$(regex_of "$E2E_CLASS")\$" 2>/dev/null || true; }

# window_named CAPTION: the id of the program's shown window with exactly that caption.
window_named()
{
    local id
    for id in $(xdotool search --onlyvisible --name "^$(regex_of "$1")\$" 2>/dev/null); do
        if program_windows | grep -qx "$id"; then
            echo "$id"
            return
        fi
    done
}

has_window() { [ -n "$(window_named "$1")" ]; }
# has_keyboard ID: the window gets the keys pressed now. On Qt the window manager's
# active window is that window. Under Wine the keys go to the window the program
# itself activated, and the window manager may keep an owner active (the editor
# opens with the main window's caption lit), so there it is enough that one of
# the program's windows is active and ID is shown.
has_keyboard()
{
    local active
    active=$(xdotool getactivewindow 2>/dev/null) || return 1
    if [ "$E2E_KIND" = wine ]; then
        program_windows | grep -qx "$active" && program_windows | grep -qx "$1"
    else
        [ "$active" = "$1" ]
    fi
}
window_gone() { ! program_windows | grep -qx "$1"; }

# The number of the program's shown windows (a drop-down's open list is one of them).
window_count() { program_windows | wc -l; }
count_is() { [ "$(window_count)" -eq "$1" ]; }

shown_windows()
{
    local id names=()
    for id in $(program_windows); do
        names+=("\"$(xdotool getwindowname "$id" 2>/dev/null)\"")
    done
    echo "${names[*]:-none}"
}

# wait_window CAPTION [SECONDS]: waits until the program shows the window and it
# has the keyboard, checks that it fits the screen, and leaves its id in SHOWN.
wait_window()
{
    local name=$1 limit=${2:-30}
    wait_until "the window \"$name\"" "$limit" has_window "$name"
    SHOWN=$(window_named "$name")
    wait_until "the window \"$name\" to get the keyboard" "$limit" has_keyboard "$SHOWN"
    fits_screen "$SHOWN" "$name"
    step_note "\"$name\" ($SHOWN) is shown and has the keyboard"
    # E2E_SHOTS=1: a screenshot of every window the flow waits for, to look at.
    if [ -n "${E2E_SHOTS:-}" ]; then
        FLOW_SHOTS=$((${FLOW_SHOTS:-0} + 1))
        import -window root "$E2E_LOGS/$FLOW_TAG-$FLOW_SHOTS.png"
    fi
}

# fits_screen ID CAPTION: the window, its frame included, lies within the screen.
fits_screen()
{
    # shellcheck disable=SC2034  # WINDOW and SCREEN: set by the eval, not read
    local WINDOW X Y WIDTH HEIGHT SCREEN screen_width screen_height left=0 right=0 top=0 bottom=0 extents
    eval "$(xdotool getwindowgeometry --shell "$1")"
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    if [ -n "$extents" ]; then IFS=, read -r left right top bottom <<<"$extents"; fi
    if ((X - left < 0 || Y - top < 0 || X + WIDTH + right > screen_width || Y + HEIGHT + bottom > screen_height)); then
        fail "\"$2\" (${WIDTH}x$HEIGHT at $X,$Y, frame $extents) does not fit the ${screen_width}x$screen_height screen"
    fi
}

# wait_gone ID WHAT: waits until the window is no longer shown.
wait_gone()
{
    wait_until "$2 to close" 30 window_gone "$1"
    step_note "$2 closed"
}

# ---- input ----------------------------------------------------------------------

# press WINDOW KEY...: presses the keys as a user does, into WINDOW, which must
# have the keyboard.
press()
{
    local window=$1
    shift
    has_keyboard "$window" || fail "the keys $* were for window $window, but the keyboard is elsewhere"
    step_note "keys: $*"
    xdotool key --delay 60 "$@"
}

# type_into WINDOW TEXT: types TEXT character by character into WINDOW.
type_into()
{
    has_keyboard "$1" || fail "the text \"$2\" was for window $1, but the keyboard is elsewhere"
    step_note "type: $2"
    xdotool type --delay 40 "$2"
}

# ---- files --------------------------------------------------------------------

# first_general FILE KEY: a field of the file's first general, as sg8gen exports it.
first_general()
{
    "$E2E_SG8GEN" export "$1" -o - 2>/dev/null |
        awk -v key="\"$2\":" '$1 == key && !found { found = 1; value = $2; sub(/,$/, "", value); print value }'
}

# expect_field FILE KEY VALUE: the file's first general has VALUE in field KEY.
expect_field()
{
    local value
    value=$(first_general "$1" "$2")
    [ "$value" = "$3" ] || fail "$(basename "$1"): the first general's $2 is ${value:-unreadable}, expected $3"
    step_note "$(basename "$1"): $2 is $3"
}

expect_same_file()
{
    cmp -s "$1" "$2" || fail "$(basename "$1") is not byte for byte $(basename "$2")"
    step_note "$(basename "$1") is byte for byte $(basename "$2")"
}

expect_no_file()
{
    [ ! -e "$1" ] || fail "$(basename "$1") exists, and nothing should have made it"
    step_note "no $(basename "$1")"
}
