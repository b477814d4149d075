# skate_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per module. Each runs from the build folder of its tests with the headless
# environment that skate_test_main.cpp sets (SDL's dummy video and audio drivers, Mesa's surfaceless EGL
# platform, Debian's tools first on PATH). Their time limit is ctest's `--timeout` (300 s in `./test`), not a
# property, so a run of the tests with the games slowed down (SKATE_MAX_FPS) can give them longer.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

add_library(skate_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/skate_test_main.cpp)
target_link_libraries(skate_test_main PUBLIC GTest::gtest GTest::gmock)
# Test helpers every module shares (TestTempFolder.h).
target_include_directories(skate_test_main PUBLIC ${CMAKE_CURRENT_LIST_DIR}/test_support)

function(skate_add_tests name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} skate_test_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
