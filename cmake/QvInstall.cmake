# `cmake --install`: the libraries of src/ with their headers as the CMake package "quorvan"
# (find_package(quorvan) gives the targets qv::NAME, the names they have in this build), and
# the client and content tools.
include(CMakePackageConfigHelpers)

set(QV_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/quorvan)
get_property(qv_libraries GLOBAL PROPERTY QV_LIBRARIES)
install(TARGETS ${qv_libraries} EXPORT quorvanTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${QV_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(EXPORT quorvanTargets NAMESPACE qv:: DESTINATION ${QV_PACKAGE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quorvanConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/quorvanConfig.cmake INSTALL_DESTINATION ${QV_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quorvanConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quorvanConfig.cmake ${PROJECT_BINARY_DIR}/quorvanConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/QvDependencies.cmake DESTINATION ${QV_PACKAGE_DIR})

foreach(program qvclient qvcontent qvpackage qvsign)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
