# skate_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per module; every test runs headless (SDL's dummy video and audio drivers,
# Mesa's surfaceless EGL platform) from the build folder of the test.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

function(skate_add_tests name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;EGL_PLATFORM=surfaceless;SKATE_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
               TIMEOUT 300)
endfunction()
