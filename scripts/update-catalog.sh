#!/usr/bin/env bash
# Gathers the program's texts (those marked with tr, trf, trc and N_ in data/, toolkit/,
# ui/ and cli/) and brings po/zh-TW.po and po/en.po up to date with them: a new
# text comes in untranslated, a text the program no longer has goes. The
# translator then fills in the empty msgstr lines; scripts/check-catalog.sh says
# what is still missing.
#   bash scripts/update-catalog.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/catalog-texts.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
extract_texts "$work/sg8gen.pot"
for po in po/*.po; do
  msgmerge --quiet --no-fuzzy-matching --no-wrap --sort-by-file "$po" "$work/sg8gen.pot" -o "$work/merged.po"
  msgattrib --no-obsolete --no-wrap --sort-by-file "$work/merged.po" -o "$po"
  echo "$po: $(msgfmt --statistics -o /dev/null "$po" 2>&1)"
done
