# What an install holds, and the Debian package made of it (cpack, generator DEB):
#   bin/                       r20 and r20-host
#   lib/<multiarch>/r20/       libr20.so, private to the package (r20-host finds it from its
#                              own folder), and r20-oracle-load
#   share/r20/oracle, schema/  the Oracle test database's scripts and the DDL files they run
#   share/doc/r20/             README, DIFFERENCES, HOST_CONTRACT and the Oracle scripts' README
#   share/man/                 r20(1) in English and Portuguese, r20-host(1), made by help2man
#                              from the programs' own --help at build time

install(TARGETS r20 r20-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS r20_module LIBRARY DESTINATION ${R20_MODULE_INSTALL_DIR})
if(TARGET r20-oracle-load)
  install(TARGETS r20-oracle-load RUNTIME DESTINATION ${R20_MODULE_INSTALL_DIR})
endif()

# The scripts refer to the DDL files as ../schema/, so both folders keep their names side by side.
install(DIRECTORY embedded/oracle/ DESTINATION ${CMAKE_INSTALL_DATADIR}/r20/oracle
        FILES_MATCHING PATTERN "*.sql")
install(DIRECTORY embedded/schema/ DESTINATION ${CMAKE_INSTALL_DATADIR}/r20/schema
        FILES_MATCHING PATTERN "*.sql")
install(FILES README.md DIFFERENCES.md module/HOST_CONTRACT.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES embedded/oracle/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/oracle)

# r20_man_page(OUTPUT PROGRAM INCLUDE LOCALE): runs help2man on the target PROGRAM's help under
# LOCALE into OUTPUT.gz, with the sections of cmake/man/INCLUDE (the NAME line and SEE ALSO). The
# programs run without a display and without a database.
set(help_for_man ${CMAKE_SOURCE_DIR}/cmake/help_for_man.sh)
function(r20_man_page output program include locale)
  add_custom_command(
    OUTPUT ${output}.gz
    COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_MESSAGES LC_ALL=${locale}
            QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 R20_PROGRAM=$<TARGET_FILE:${program}>
            ${R20_HELP2MAN} --no-info --locale=${locale} --include=${CMAKE_SOURCE_DIR}/cmake/man/${include}
            --output=${output} ${help_for_man}
    COMMAND gzip -9nf ${output}
    DEPENDS ${program} ${help_for_man} ${CMAKE_SOURCE_DIR}/cmake/man/${include}
    VERBATIM)
endfunction()

find_program(R20_HELP2MAN help2man)
if(NOT R20_HELP2MAN)
  message(STATUS "help2man not found: no man pages (Debian package help2man)")
elseif(CMAKE_CROSSCOMPILING OR R20_FUZZ)
  message(STATUS "No man pages: this build's programs do not run here")
else()
  set(man ${CMAKE_BINARY_DIR}/man)
  file(MAKE_DIRECTORY ${man})
  r20_man_page(${man}/r20.1 r20 r20.h2m C)
  r20_man_page(${man}/r20-host.1 r20-host r20-host.h2m C)
  set(pages ${man}/r20.1.gz ${man}/r20-host.1.gz)
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(installed_pages ${CMAKE_INSTALL_MANDIR}/man1/r20.1.gz ${CMAKE_INSTALL_MANDIR}/man1/r20-host.1.gz)
  # r20 speaks the plant's language too, where the build machine has its locale.
  execute_process(COMMAND locale -a OUTPUT_VARIABLE locales ERROR_QUIET)
  if(locales MATCHES "pt_BR\\.utf8")
    file(MAKE_DIRECTORY ${man}/pt_BR)
    r20_man_page(${man}/pt_BR/r20.1 r20 r20.pt_BR.h2m pt_BR.UTF-8)
    list(APPEND pages ${man}/pt_BR/r20.1.gz)
    install(FILES ${man}/pt_BR/r20.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/pt_BR/man1)
    list(APPEND installed_pages ${CMAKE_INSTALL_MANDIR}/pt_BR/man1/r20.1.gz)
  else()
    message(STATUS "No Portuguese man page: the locale pt_BR.UTF-8 is not installed")
  endif()
  add_custom_target(r20_man_pages ALL DEPENDS ${pages})
  # For the install's test: where the pages land, relative to the prefix.
  string(JOIN "," R20_INSTALLED_MAN_PAGES ${installed_pages})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME r20)
set(CPACK_PACKAGE_CONTACT "R20 maintainers <r20@localhost>" CACHE STRING "The package's Maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "R20 report module: traceability summary of deboning production")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "The shared library a host program loads to open the R20 report window, the\n"
       "command line r20 (demo database, export to CSV, PDF and workbook, preview,\n"
       "SQL) and r20-host, which loads the module the way the management system does;\n"
       "with the scripts that build an Oracle test database.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link, found by dpkg-shlibdeps; besides them, the fonts the report
# is measured with and Qt's Portuguese texts, which are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
