# Keeps the option reference in docs/runner.md equal to `mecompare-run --help`:
# the block between the two marker comments is the help text, verbatim, in a
# fenced block. Checks by default; with -DUPDATE=ON rewrites the block
# (`make docs`).
#
#   cmake -DRUNNER=build/mecompare-run -DDOC=docs/runner.md [-DUPDATE=ON] -P tests/runner_help_doc.cmake

set(begin_marker "<!-- mecompare-run --help: begin (make docs writes this block) -->\n")
set(end_marker "<!-- mecompare-run --help: end -->")

execute_process(COMMAND "${RUNNER}" --help
  OUTPUT_VARIABLE help RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${RUNNER} --help failed (${status}): ${errors}")
endif()
set(block "```text\n${help}```\n")

file(READ "${DOC}" doc)
string(FIND "${doc}" "${begin_marker}" begin_at)
string(FIND "${doc}" "${end_marker}" end_at)
if(begin_at LESS 0 OR end_at LESS begin_at)
  message(FATAL_ERROR "${DOC} lacks the marker lines around the option reference:\n"
    "${begin_marker}...\n${end_marker}")
endif()
string(LENGTH "${begin_marker}" begin_length)
math(EXPR block_at "${begin_at} + ${begin_length}")
math(EXPR block_length "${end_at} - ${block_at}")
string(SUBSTRING "${doc}" ${block_at} ${block_length} documented)

if(documented STREQUAL block)
  return()
endif()
if(UPDATE)
  string(SUBSTRING "${doc}" 0 ${block_at} head)
  string(SUBSTRING "${doc}" ${end_at} -1 tail)
  file(WRITE "${DOC}" "${head}${block}${tail}")
  message(STATUS "Rewrote the option reference in ${DOC}")
  return()
endif()

# Show the difference, then say how to mend it.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/runner-help.documented" "${documented}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/runner-help.actual" "${block}")
execute_process(COMMAND diff -u "${CMAKE_CURRENT_BINARY_DIR}/runner-help.documented"
                                "${CMAKE_CURRENT_BINARY_DIR}/runner-help.actual"
  OUTPUT_VARIABLE difference)
message("${difference}")
message(FATAL_ERROR "The option reference in ${DOC} is not `mecompare-run --help` (difference above). "
  "Regenerate it with `make docs` (or: cmake -DRUNNER=${RUNNER} -DDOC=${DOC} -DUPDATE=ON "
  "-P ${CMAKE_CURRENT_LIST_FILE}), then review and commit docs/runner.md.")
