# The layer check on fixture trees: the real tree passes, and one upward include added to stats/
# fails it, naming both files. Run as
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P layer_check_test.cmake
set(check ${SOURCE_DIR}/cmake/check_layers.cmake)

function(run_check tree result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${check}
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

run_check(${SOURCE_DIR} result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the source tree fails its own layer check:\n${output}")
endif()

# A copy of src/ with one upward include in stats/.
set(tree ${WORK_DIR}/layer-check-fixture)
file(REMOVE_RECURSE ${tree})
file(COPY ${SOURCE_DIR}/src DESTINATION ${tree})
file(WRITE ${tree}/src/stats/upward.cpp "#include \"stats/follow_up.h\"\n#include \"views/main_views.h\"\n")
run_check(${tree} result output)
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "an include from stats/ of views/ passed the layer check")
endif()
if(NOT flat MATCHES "src/stats/upward.cpp includes src/views/main_views.h")
  message(FATAL_ERROR "the failure does not name both files:\n${output}")
endif()

# An include within one layer is refused too (scoring and stats are not one layer, but session
# and verify are), and the dialog kit is above the engine.
file(REMOVE ${tree}/src/stats/upward.cpp)
file(WRITE ${tree}/src/session/sideways.cpp "#include \"verify/walk_forward.h\"\n")
file(WRITE ${tree}/src/scoring/pumps.cpp "#include \"platform/pump.h\"\n")
run_check(${tree} result output)
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(result EQUAL 0 OR NOT flat MATCHES "src/session/sideways.cpp includes src/verify/walk_forward.h"
   OR NOT flat MATCHES "src/scoring/pumps.cpp includes src/platform/pump.h")
  message(FATAL_ERROR "a sideways include or a use of the dialog kit passed:\n${output}")
endif()
# A command of the command line that reaches for the main dialog.
file(REMOVE ${tree}/src/session/sideways.cpp ${tree}/src/scoring/pumps.cpp)
file(WRITE ${tree}/src/cli/cmd_reach.cpp "#include \"app/tallyroll_dlg.h\"\n")
run_check(${tree} result output)
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(result EQUAL 0 OR NOT flat MATCHES "src/cli/cmd_reach.cpp includes src/app/tallyroll_dlg.h")
  message(FATAL_ERROR "a command line file that includes app/ passed:\n${output}")
endif()

# A system's or a toolkit's header above platform/ is refused; the same header in platform/ and
# a standard one anywhere pass.
file(REMOVE ${tree}/src/cli/cmd_reach.cpp)
file(WRITE ${tree}/src/store/posix_call.cpp "#include <cstdio>\n#include <unistd.h>\n")
file(WRITE ${tree}/src/views/toolkit.cpp "#include <QWidget>\n")
file(WRITE ${tree}/src/session/system.h "#include <windows.h>\n")
file(WRITE ${tree}/src/platform/allowed.cpp "#include <unistd.h>\n#include <windows.h>\n")
run_check(${tree} result output)
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(result EQUAL 0 OR NOT flat MATCHES "src/store/posix_call.cpp includes <unistd.h>"
   OR NOT flat MATCHES "src/views/toolkit.cpp includes <QWidget>"
   OR NOT flat MATCHES "src/session/system.h includes <windows.h>"
   OR flat MATCHES "allowed.cpp" OR flat MATCHES "<cstdio>")
  message(FATAL_ERROR "system headers above the platform layer were not refused alone:\n${output}")
endif()
file(REMOVE_RECURSE ${tree})
