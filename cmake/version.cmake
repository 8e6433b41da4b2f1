# Writes the program's version text to OUT (a C++ source file): the project version and the
# git revision it was built from, "+dirty" when the work tree had changes, or "no git
# revision" outside a git checkout. Run on every build; the file changes only with the text,
# so nothing is rebuilt needlessly. In: VERSION, SOURCE_DIR, OUT.
set(_revision "")
find_program(_git git)
if(_git)
  execute_process(
    COMMAND "${_git}" -C "${SOURCE_DIR}" describe --always --dirty=+dirty --abbrev=12
    OUTPUT_VARIABLE _revision
    ERROR_QUIET
    RESULT_VARIABLE _rc
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _rc EQUAL 0)
    set(_revision "")
  endif()
endif()
if(_revision STREQUAL "")
  set(_text "potatofarm ${VERSION} (no git revision)")
else()
  set(_text "potatofarm ${VERSION} (git ${_revision})")
endif()
set(_source "// Made by cmake/version.cmake at build time.\n#include \"app/version.h\"\n\nnamespace app {\nconst char* const kVersion = \"${_text}\";\n}  // namespace app\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" _old)
else()
  set(_old "")
endif()
if(NOT _old STREQUAL _source)
  file(WRITE "${OUT}" "${_source}")
endif()
