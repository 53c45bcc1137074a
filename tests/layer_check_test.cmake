# The layer check on a small tree (tests/layer_fixture: low <- mid <- top),
# its layers declared only in the tree's CMakeLists.txt. Each step changes
# the tree, builds the check and says whether it must pass and which files
# it must name. Run as
#   cmake -DMECOMPARE_CMAKE=<repo>/cmake -DFIXTURE=<repo>/tests/layer_fixture
#         -DWORK=<dir> -DGENERATOR=<generator> -P tests/layer_check_test.cmake
cmake_minimum_required(VERSION 3.25)
set(tree "${WORK}/tree")
set(build "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")
file(COPY "${FIXTURE}/" DESTINATION "${tree}")

# check(NAME PASS|FAIL [NAMED file...]): configures and builds the check.
function(check name outcome)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "NAMED")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${tree}" -B "${build}" -G "${GENERATOR}"
                          "-DMECOMPARE_CMAKE=${MECOMPARE_CMAKE}"
                  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "${name}: the tree does not configure:\n${out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --target layer_check
                  RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(outcome STREQUAL "PASS" AND NOT built EQUAL 0)
    message(FATAL_ERROR "${name}: the check fails, it must pass:\n${out}")
  elseif(outcome STREQUAL "FAIL" AND built EQUAL 0)
    message(FATAL_ERROR "${name}: the check passes, it must fail the build:\n${out}")
  endif()
  # Exactly the files named, each with its include.
  string(REGEX MATCHALL "  [a-z_]+/[a-z_]+\\.(cpp|h): #include \"[a-z_/.]+\"" named "${out}")
  list(TRANSFORM named STRIP)
  if(NOT "${named}" STREQUAL "${arg_NAMED}")
    message(FATAL_ERROR "${name}: the check named '${named}', not '${arg_NAMED}':\n${out}")
  endif()
  message(STATUS "${name}: ${outcome} as it must")
endfunction()

# top includes low through mid: allowed, the links are transitive.
check("the tree as written" PASS)

file(READ "${tree}/low/low.h" low)
file(APPEND "${tree}/low/low.h" "#include \"top/top.h\"\n")
check("low includes top" FAIL NAMED "low/low.h: #include \"top/top.h\"")
file(WRITE "${tree}/low/low.h" "${low}")

# A new layer is checked once it is declared, with nothing else to edit.
file(MAKE_DIRECTORY "${tree}/side")
file(WRITE "${tree}/side/side.cpp" "#include \"top/top.h\"\n\nint side() { return top(); }\n")
file(WRITE "${tree}/more_layers.cmake" "mecompare_layer(fixture_side side/side.cpp)\n")
check("a new layer using one it does not link" FAIL NAMED "side/side.cpp: #include \"top/top.h\"")
file(APPEND "${tree}/more_layers.cmake" "target_link_libraries(fixture_side PRIVATE fixture_top)\n")
check("the new layer linking it" PASS)
