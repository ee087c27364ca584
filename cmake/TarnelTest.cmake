include(GoogleTest)

# tarnel_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [PROPERTIES name value ...])
function(tarnel_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} PkgConfig::GTEST PkgConfig::GTEST_MAIN)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Test data is found from the source tree, the bundle under test from the environment.
  target_compile_definitions(${name} PRIVATE TARNEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TARNEL_BUNDLE=${PROJECT_BINARY_DIR}/Tarnel.vst3" ${T_PROPERTIES})
endfunction()
