# Every text of the command line that goes through Text::tr has its Portuguese: lupdate, run on
# the sources over a copy of the translation file, finds nothing the file lacks. After adding or
# changing a text: cmake --build --preset debug --target r20_cli_lupdate, then translate the
# new entries of cli/translations/r20_cli_pt_BR.ts.
#   cmake -DLUPDATE=... -DSOURCE_DIR=... -DWORK_DIR=... -P translations_complete.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SOURCE_DIR}/cli/translations/r20_cli_pt_BR.ts DESTINATION ${WORK_DIR})
file(GLOB sources ${SOURCE_DIR}/cli/*.cpp)
execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete ${sources}
                        -ts ${WORK_DIR}/r20_cli_pt_BR.ts
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "lupdate failed")
endif()
file(STRINGS ${WORK_DIR}/r20_cli_pt_BR.ts lines)
set(untranslated "")
set(source "")
foreach(line IN LISTS lines)
  if(line MATCHES "<source>(.*)</source>")
    set(source "${CMAKE_MATCH_1}")
  elseif(line MATCHES "type=\"unfinished\"")
    string(APPEND untranslated "\n  ${source}")
  endif()
endforeach()
if(untranslated)
  message(FATAL_ERROR "Texts without their Portuguese in cli/translations/r20_cli_pt_BR.ts:"
                      "${untranslated}")
endif()
