# skate_add_fuzz_target(<name> SOURCES <entry point...> SEEDS <seeds source...> LIBS <targets...> RUNS <count>)
# A fuzz target is a file defining LLVMFuzzerTestOneInput and a file defining fuzzSeeds() with the
# fixtures writers.
# - Default build: <name> is the plain driver (cmake/fuzz/FuzzDriver.cpp) that runs the seeds and <count>
#   seeded mutations of them; ctest runs it as fuzz_<name>, so ./test and ./test --asan do.
# - SKATE_LIBFUZZER=ON (clang, scripts/fuzz): <name> is the libFuzzer program for long runs, and
#   <name>_seeds writes its starting corpus.
set(SKATE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR}/fuzz)

function(skate_add_fuzz_target name)
  cmake_parse_arguments(arg "" "RUNS" "SOURCES;SEEDS;LIBS" ${ARGN})
  add_library(${name}_seed_list OBJECT ${arg_SEEDS})
  target_include_directories(${name}_seed_list PUBLIC ${SKATE_FUZZ_DIR})
  target_link_libraries(${name}_seed_list PUBLIC ${arg_LIBS} fixtures)
  if(SKATE_LIBFUZZER)
    add_executable(${name} ${arg_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${arg_LIBS} fixtures)
    add_executable(${name}_seeds ${SKATE_FUZZ_DIR}/FuzzSeedWriter.cpp)
    target_link_libraries(${name}_seeds PRIVATE ${name}_seed_list)
  else()
    add_executable(${name} ${arg_SOURCES} ${SKATE_FUZZ_DIR}/FuzzDriver.cpp)
    target_link_libraries(${name} PRIVATE ${name}_seed_list ${arg_LIBS})
    add_test(NAME fuzz_${name} COMMAND ${name} --runs ${arg_RUNS} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # The run count keeps a target to a few seconds; the time-out only stops a hang. Under the sanitizers
    # a target runs ten times slower and beside the whole suite: a minute alone, past two when it is busy.
    if(SKATE_SANITIZE)
      set(timeout 600)
    else()
      set(timeout 120)
    endif()
    set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
endfunction()
