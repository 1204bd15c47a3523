# @file Installs the build into a temporary prefix and plays level 1 with the installed game
# from an unrelated working folder; a copy of the program with no data beside it must refuse.
# Run by CTest: cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallPlays.cmake

string(RANDOM LENGTH 10 tag)
set(root "/tmp/quillon-install-${tag}")
set(prefix "${root}/prefix")
file(MAKE_DIRECTORY "${root}/elsewhere" "${root}/data" "${root}/loose")
# The installed program must find its own data, not the developer's.
set(ENV{QUILLON_ASSETS} "")

function(fail message)
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "${message}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}): ${err}")
endif()
foreach(file bin/quillon bin/quillon-tool bin/quillon-author share/quillon/levels
             share/applications/org.quillon.game.desktop share/metainfo/org.quillon.game.metainfo.xml
             share/icons/hicolor/512x512/apps/quillon.png)
  if(NOT EXISTS "${prefix}/${file}")
    fail("the install holds no ${file}")
  endif()
endforeach()

execute_process(COMMAND "${prefix}/bin/quillon" --headless --data-dir "${root}/data" --level 1 --play "right"
                WORKING_DIRECTORY "${root}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the installed game failed on level 1 (${rc}): ${err}")
endif()
# The answer names the level and the board it played: an empty board has no boxes.
string(JSON level ERROR_VARIABLE jerr GET "${out}" level)
string(JSON boxes ERROR_VARIABLE berr LENGTH "${out}" boxes)
if(jerr OR berr OR NOT level EQUAL 1 OR boxes EQUAL 0)
  fail("the installed game did not play level 1: ${out}")
endif()

# Taken out of the install, a program has no data: one clear line and exit code 2.
foreach(program quillon quillon-tool)
  file(COPY "${prefix}/bin/${program}" DESTINATION "${root}/loose")
endforeach()
execute_process(COMMAND "${root}/loose/quillon" --headless --data-dir "${root}/data" --level 1 --play "right"
                WORKING_DIRECTORY "${root}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no assets folder")
  fail("the game without data answered ${rc}: ${out} ${err}")
endif()
execute_process(COMMAND "${root}/loose/quillon-tool" captureLevelImage --headless --data-dir "${root}/data"
                WORKING_DIRECTORY "${root}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no assets folder")
  fail("the tool without data answered ${rc}: ${out} ${err}")
endif()
file(REMOVE_RECURSE "${root}")
