# Writes OUTPUT, a C++ source that holds the guide INPUT (docs/language.md) as it is, for the
# tools that show parts of it (src/check/guide.h). Run at build time by `cmake -P`, so a
# change to the guide is built in without configuring again.
#
# The text goes in as raw string literals of at most CHUNK bytes, each below the length that
# compilers must take without a warning; guide.cpp joins them.
set(CHUNK 30000)
file(READ "${INPUT}" guide)
string(FIND "${guide}" ")guide\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the text )guide\" that ends the literals it is put in")
endif()
string(LENGTH "${guide}" size)
set(out "// Made from the guide by src/check/embed_guide.cmake; not to be edited.\n")
string(APPEND out "#include <cstddef>\n\nnamespace pilot::check {\n\n")
string(APPEND out "extern const char* const GUIDE_PIECES[];\nextern const size_t GUIDE_PIECE_COUNT;\n")
string(APPEND out "const char* const GUIDE_PIECES[] = {\n")
set(count 0)
set(at 0)
while(at LESS size)
  string(SUBSTRING "${guide}" ${at} ${CHUNK} piece)
  string(APPEND out "R\"guide(${piece})guide\",\n")
  math(EXPR at "${at} + ${CHUNK}")
  math(EXPR count "${count} + 1")
endwhile()
string(APPEND out "};\nconst size_t GUIDE_PIECE_COUNT = ${count};\n\n}  // namespace pilot::check\n")
# Written only when it changed, so an unchanged guide rebuilds nothing.
file(WRITE "${OUTPUT}.new" "${out}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
