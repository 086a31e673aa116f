# cmake -DPROGRAM=<quorvane_core_layers> -P NoWidgets.cmake
# Fails when the program built from the core layers loads Qt Widgets or Qt PrintSupport.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
if(NOT libs MATCHES "libQt6Core")
  message(FATAL_ERROR "ldd shows no Qt at all; the check reads the wrong program:\n${libs}")
endif()
string(REGEX MATCHALL "libQt6(Widgets|PrintSupport)[^ ]*" found "${libs}")
if(found)
  message(FATAL_ERROR "src/common, src/model and src/update must not need Qt's window modules; they load: ${found}")
endif()
message(STATUS "core layers load no Qt window module:\n${libs}")
