# Run by cpack on the staged files before they are packed: strips the programs as Debian's
# own packaging does (debugging symbols, symbols not needed for linking, and the compiler's
# .comment and .note sections; the build id stays).
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program ${programs})
  execute_process(
    COMMAND "${CPACK_TRAWLER_STRIP}" --remove-section=.comment --remove-section=.note
            --strip-unneeded "${program}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot strip ${program}")
  endif()
endforeach()
