# The test package_consumer (cmake -P): installs the build into a fresh prefix, then configures,
# builds and runs cmake/package_consumer against the installed package only.
#   -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -DFLAGS="..." (sanitizer flags of the build)
function(step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "package_consumer: ${what} failed (${status}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
step("installing the build" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
step("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/cmake/package_consumer -B ${WORK_DIR}/build -G Ninja
     -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_CXX_FLAGS=${FLAGS}
     -DCMAKE_EXE_LINKER_FLAGS=${FLAGS})
step("building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
file(MAKE_DIRECTORY ${WORK_DIR}/data)
step("running the consumer" ${WORK_DIR}/build/consumer ${WORK_DIR}/data)
if(NOT output STREQUAL "consumer: stored\n")
  message(FATAL_ERROR "package_consumer: the consumer printed \"${output}\"")
endif()
# The installed copy of every library is as large as the build's: keep it only when a step failed.
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "package_consumer: the installed package builds and runs a program outside the tree")
