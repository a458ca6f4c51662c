# Writes OUTPUT, a C++ source that holds the compiled catalogs (.mo files) named
# in CATALOGS ("zh-TW=path;en=path") as byte arrays, for compiledCatalog().
#   cmake -DOUTPUT=... -DCATALOGS=... -P embed_catalog.cmake
set(arrays "")
set(cases "")
foreach(pair ${CATALOGS})
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 tag)
  list(GET parts 1 path)
  string(MAKE_C_IDENTIFIER "k_${tag}" name)
  file(READ "${path}" bytes HEX)
  string(LENGTH "${bytes}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "alignas(4) const unsigned char ${name}[] = {\n${bytes}\n};\n")
  if(tag STREQUAL "zh-TW")
    set(language TraditionalChinese)
  elseif(tag STREQUAL "en")
    set(language English)
  else()
    message(FATAL_ERROR "embed_catalog: no language for ${tag}")
  endif()
  string(APPEND cases "    case Language::${language}:\n"
                      "        return {reinterpret_cast<const char*>(${name}), ${size}};\n")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Made by cmake/embed_catalog.cmake from the po/ files when the program is built.\n"
"#include \"data/catalog_tables.h\"\n\n"
"namespace sg8 {\n\nnamespace {\n\n${arrays}\n}  // namespace\n\n"
"std::string_view compiledCatalog(Language language)\n{\n    switch (language) {\n${cases}"
"    default:\n        break;\n    }\n    return {};\n}\n\n}  // namespace sg8\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
