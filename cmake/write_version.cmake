# cmake -DSOURCE=<repository> -DVERSION=<version> -DOUT=<header> -P write_version.cmake
# Writes the program's version and the commit it is built from (with "-modified" when the tree has
# changes), replacing the header only when that changed, so that nothing is rebuilt otherwise.
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE head RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND head)
    set(commit ${head})
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND changes)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "// Written by cmake/write_version.cmake.\n#pragma once\n\nnamespace engine {\n\n")
string(APPEND text "inline constexpr char program_version[] = \"${VERSION}\";\n")
string(APPEND text "inline constexpr char program_commit[] = \"${commit}\";\n\n} // namespace engine\n")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
