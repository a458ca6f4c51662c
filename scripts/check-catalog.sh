#!/usr/bin/env bash
# The catalog's check: every text the program marks has a translation in each
# po/*.po, no .po translates a text the program no longer has, and msgfmt
# --check accepts each file. Fixing it: bash scripts/update-catalog.sh, then
# translate the empty entries.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/catalog-texts.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
extract_texts "$work/sg8gen.pot"
failed=0
for po in po/*.po; do
  msgfmt --check -o /dev/null "$po" || { echo "$po: msgfmt --check refuses it" >&2; failed=1; }
  # Texts without a translation (or only a fuzzy one).
  if ! msgcmp "$po" "$work/sg8gen.pot" 2>"$work/missing"; then
    echo "$po: texts of the program without a translation:" >&2
    grep -A1 'this message is untranslated\|this message is used but not defined' "$work/missing" >&2 || cat "$work/missing" >&2
    failed=1
  fi
  # Translations of texts the program no longer has.
  msgmerge --quiet --no-fuzzy-matching "$po" "$work/sg8gen.pot" -o "$work/merged.po"
  msgattrib --only-obsolete --no-wrap "$work/merged.po" -o "$work/stale.po"
  if [ -s "$work/stale.po" ]; then
    echo "$po: translations of texts the program no longer has:" >&2
    grep '^#~ msgid' "$work/stale.po" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "catalog: every text has its translation in $(ls po/*.po | tr '\n' ' ')"
exit "$failed"
