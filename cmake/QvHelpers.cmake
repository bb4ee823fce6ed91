# Small helpers so that each folder's CMakeLists stays a few lines long.

include(GNUInstallDirs)
# Where the installed package keeps the headers of src/.
set(QV_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quorvan)

# qv_library(NAME DEPS...): the static library qv_NAME of every .cpp in the folder, also known as
# qv::NAME (list dependencies by that name: a misspelt alias fails at configure time). The include
# check (cmake/check_includes.py) holds DEPS to what the sources include.
function(qv_library name)
  cmake_parse_arguments(QV "" "" "DEPS" ${ARGN})
  set(target qv_${name})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Headers are included as "layer/module/file.h", from the source tree or the installed one.
  set(includes $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src> $<INSTALL_INTERFACE:${QV_INSTALL_INCLUDEDIR}>)
  if(NOT srcs)
    # A folder with headers only (or none yet) still gives a target others can link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${includes})
    target_link_libraries(${target} INTERFACE ${QV_DEPS})
    target_compile_features(${target} INTERFACE cxx_std_20)
  else()
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${includes})
    target_link_libraries(${target} PUBLIC ${QV_DEPS})
    target_compile_features(${target} PUBLIC cxx_std_20)
  endif()
  add_library(qv::${name} ALIAS ${target})
  # Installed and exported as qv::NAME too (cmake/QvInstall.cmake).
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  set_property(GLOBAL APPEND PROPERTY QV_LIBRARIES ${target})
endfunction()

# qv_test(NAME DEPS... [THREADED]): one GoogleTest executable of every .cpp in the current
# folder; each test case becomes a CTest test. THREADED suites also run under ThreadSanitizer.
function(qv_test name)
  cmake_parse_arguments(QV "THREADED" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()  # a suite still being written
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${QV_DEPS} qv::testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  # One label per suite: a list would be split apart by the generated property calls.
  set(label unit)
  if(QV_THREADED)
    set(label threaded)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} TIMEOUT 120)
endfunction()

# qv_bench(NAME SOURCE DEPS...)
function(qv_bench name source)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
                             ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark)
endfunction()

# qv_fuzz(NAME SOURCE DEPS...)
function(qv_fuzz name source)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
endfunction()

# qv_link_archives(TARGET NAME... [SYSTEM LIB...]): links the imported system library TARGET from
# the static archives libNAME.a (Debian's -dev packages ship them beside the shared objects), in
# the order given, followed by the libraries they need themselves. A program then has none of
# them to map, relocate and bind when it starts.
function(qv_link_archives target)
  cmake_parse_arguments(QV "" "" "SYSTEM" ${ARGN})
  set(archives "")
  foreach(name ${QV_UNPARSED_ARGUMENTS})
    find_library(QV_ARCHIVE_${name} NAMES lib${name}.a REQUIRED)
    list(APPEND archives ${QV_ARCHIVE_${name}})
  endforeach()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    # A library target names its first file itself, in each of its configurations.
    list(POP_FRONT archives first)
    set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION ${first})
    get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
    if(configurations)
      foreach(c ${configurations})
        set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION_${c} ${first})
      endforeach()
    endif()
  endif()
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${archives} ${QV_SYSTEM})
endfunction()
