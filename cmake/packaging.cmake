# The Debian package: `cpack -G DEB` in the build folder, from the built tree, writes
# trawler_<version>_<arch>.deb. Its dependencies come from dpkg-shlibdeps; the manual pages
# are made from the programs' own --help texts with help2man.

# The change log and the manual pages are built with the programs.
set(TRAWLER_DOC_DIR ${PROJECT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${TRAWLER_DOC_DIR}/man)

# Debian's change log dates entries like "Sat, 12 Dec 2026 00:00:00 +0000".
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _date "${TRAWLER_RELEASE_DATE}")
if(NOT _date)
  message(FATAL_ERROR "TRAWLER_RELEASE_DATE must read YYYY-MM-DD, not ${TRAWLER_RELEASE_DATE}")
endif()
set(_y ${CMAKE_MATCH_1})
math(EXPR _m "${CMAKE_MATCH_2}")
math(EXPR _d "${CMAKE_MATCH_3}")
# Day of the week (0 Sunday) by Sakamoto's method.
set(_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR _i "${_m} - 1")
list(GET _offsets ${_i} _offset)
set(_yy ${_y})
if(_m LESS 3)
  math(EXPR _yy "${_y} - 1")
endif()
math(EXPR _dow "(${_yy} + ${_yy} / 4 - ${_yy} / 100 + ${_yy} / 400 + ${_offset} + ${_d}) % 7")
set(_days Sun Mon Tue Wed Thu Fri Sat)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _days ${_dow} _dayName)
list(GET _months ${_i} _monthName)
set(TRAWLER_RELEASE_DATE_RFC2822 "${_dayName}, ${_d} ${_monthName} ${_y} 00:00:00 +0000")

configure_file(data/changelog.in ${TRAWLER_DOC_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${TRAWLER_DOC_DIR}/changelog.gz
  COMMAND gzip -9nkf ${TRAWLER_DOC_DIR}/changelog
  DEPENDS ${TRAWLER_DOC_DIR}/changelog
  VERBATIM)
set(_docs ${TRAWLER_DOC_DIR}/changelog.gz)

find_program(HELP2MAN help2man)
set(_pages)
foreach(_program trawler-cli trawler)
  if(NOT TARGET ${_program})
    continue()
  endif()
  if(NOT HELP2MAN)
    message(WARNING "help2man not found: no manual page of ${_program} (Debian package help2man)")
    continue()
  endif()
  set(_page ${TRAWLER_DOC_DIR}/man/${_program}.1)
  add_custom_command(OUTPUT ${_page}.gz
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr
            --include ${PROJECT_SOURCE_DIR}/data/man/${_program}.h2m
            --output ${_page} $<TARGET_FILE:${_program}>
    COMMAND gzip -9nf ${_page}
    DEPENDS ${_program} ${PROJECT_SOURCE_DIR}/data/man/${_program}.h2m
    VERBATIM)
  list(APPEND _pages ${_page}.gz)
endforeach()
add_custom_target(trawler_docs ALL DEPENDS ${_docs} ${_pages})

install(FILES ${_docs} data/copyright DESTINATION share/doc/trawler)
if(_pages)
  install(FILES ${_pages} DESTINATION share/man/man1)
endif()

# The package is made from what is built: installing (and so cpack) builds nothing first, so
# the package tests never start a build of their own in the middle of a test run.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trawler)
set(CPACK_PACKAGE_VENDOR "Trawler developers")
set(CPACK_PACKAGE_CONTACT "${TRAWLER_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TRAWLER_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_TRAWLER_STRIP "${CMAKE_STRIP}")  # cpack sees CPACK_ variables only
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_binaries.cmake)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (standard buttons, file dialogs, text box menus) in the user's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TRAWLER_HOME_PAGE}")
# Addresses and files are opened with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "metasearch client: many search sites at once, one merged list")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Trawler sends one query to many web search sites at once, cuts the result
pages into hits and merges them into one list in which every page appears
once, with the sites that found it. Each site is described by a small text
file, so new sites need no new program.
.
Around the search Trawler keeps result sets on disk, exports them as HTML,
CSV or shortcut files, checks links and keeps black lists. The package holds
the desktop program (Qt 6) and trawler-cli, the same search core for
terminals and scripts.")
include(CPack)
