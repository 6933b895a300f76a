# Makes the Debian package from the built tree into BUILD_DIR/package, replacing an older one.
#   cmake -DBUILD_DIR=... -DCPACK=... -P make_package.cmake
set(out ${BUILD_DIR}/package)
file(REMOVE_RECURSE ${out})
execute_process(
  COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${out}
  WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result})")
endif()
file(GLOB debs ${out}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${out}, found: ${debs}")
endif()
message(STATUS "made ${debs}")
