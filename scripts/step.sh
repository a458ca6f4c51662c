# Sourced by the test stages: every failure says which stage and which step
# failed, and shows that step's output.
#   source scripts/step.sh STAGE
#   step "what it does" COMMAND [ARGS...]      runs quietly; on failure shows its output and stops the stage
#   try_step "what it does" COMMAND [ARGS...]  the same, but answers the exit code instead of stopping
# A command run outside `step` that fails stops the stage with its line and text
# (the ERR trap); its own output has already gone to the terminal.
# shellcheck shell=bash
SG8_STAGE="${1:-$(basename "$0" .sh)}"

# Output shown of a failed step: its last lines, where the cause usually is.
SG8_STEP_LINES="${SG8_STEP_LINES:-200}"

try_step() {
  local name="$1"; shift
  local code=0 log
  log="$(mktemp "${TMPDIR:-/tmp}/sg8step.XXXXXX")"
  "$@" >"$log" 2>&1 || code=$?
  if [ "$code" -ne 0 ]; then
    echo "$SG8_STAGE: step \"$name\" failed (exit $code): $*" >&2
    if [ -s "$log" ]; then
      echo "--- its output (last $SG8_STEP_LINES lines):" >&2
      tail -n "$SG8_STEP_LINES" "$log" >&2
      echo "---" >&2
    else
      echo "--- it wrote nothing" >&2
    fi
  fi
  rm -f "$log"
  return "$code"
}

step() {
  local code=0
  try_step "$@" || code=$?
  [ "$code" -eq 0 ] || exit "$code"
}

sg8_step_failed() {
  local code=$1 line=$2 command=$3
  echo "$SG8_STAGE: failed (exit $code) at line $line of $(basename "$0"): $command" >&2
}
trap 'sg8_step_failed $? $LINENO "$BASH_COMMAND"' ERR
set -o errtrace
