# Writes a C++ source file that defines one character array holding a text
# file's bytes, so that the page's style sheet and script, edited as files of
# their own, are part of the program.
#   cmake -DINPUT=file -DOUTPUT=file.cc -DNAME=kName -DCLOSING=</style -P embed_text.cmake
# CLOSING is the tag that would end the element the text goes into: a text
# that holds it (in any letter case) is refused, as it would end the element
# early.
file(READ "${INPUT}" text)
string(TOLOWER "${text}" lowered)
string(FIND "${lowered}" "${CLOSING}" closing_at)
if(NOT closing_at EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds ${CLOSING}, which would end its element in the page")
endif()
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
string(REGEX REPLACE "(('\\\\x..',){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Made from ${INPUT} when the program is built.\n"
  "namespace quantor {\n"
  "extern const char ${NAME}[];\n"
  "const char ${NAME}[] = {\n  ${bytes}'\\0'};\n"
  "}  // namespace quantor\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUTPUT}.tmp" "${OUTPUT}")
file(REMOVE "${OUTPUT}.tmp")
