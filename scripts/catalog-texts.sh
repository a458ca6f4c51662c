# extract_texts POT: writes the template of every text the program's sources mark
# for the catalog (tr, trf, trc, N_). Sourced by the catalog's scripts.
extract_texts() {
  find data toolkit ui cli \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort |
    xgettext --files-from=- --language=C++ --from-code=UTF-8 --keyword= --keyword=tr --keyword=trf:1 \
      --keyword=trc:1c,2 --keyword=N_ --add-location=file --sort-by-file --no-wrap --package-name=sg8gen -o "$1"
}
