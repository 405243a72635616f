# Labels and time limits for every test, given per test folder with exceptions
# per test executable or script test, so that a test added later gets its
# folder's kind without anyone remembering to label it.
#
#   mirevo_test_kind(<folder, executable or test> <label>...)  before the folders
#   mirevo_discover_tests(<executable> [gtest_discover_tests options])
#   mirevo_label_tests(<test folder>...)                       after them
#
# A test's time limit is the longest of its labels' (mirevo_timeout_<label>).
# Every test starts in the language the program's texts are written in,
# whatever the desktop running it speaks; a test of another language sets it.

set(mirevo_test_language "LANGUAGE=unset:;LC_ALL=set:C.UTF-8")

function(mirevo_test_kind name)
  set_property(GLOBAL PROPERTY mirevo_test_kind_${name} ${ARGN})
endfunction()

# Labels of a test or executable <name> in <folder>, and their time limit.
function(_mirevo_kind_of name folder labels_var timeout_var)
  get_property(labels GLOBAL PROPERTY mirevo_test_kind_${name})
  if(NOT labels)
    get_property(labels GLOBAL PROPERTY mirevo_test_kind_${folder})
  endif()
  if(NOT labels)
    message(FATAL_ERROR "the tests in ${folder} have no kind: add mirevo_test_kind(${folder} <label>...)")
  endif()
  set(timeout 0)
  foreach(label IN LISTS labels)
    if(NOT DEFINED mirevo_timeout_${label})
      message(FATAL_ERROR "test label ${label} has no time limit (mirevo_timeout_${label})")
    endif()
    if(mirevo_timeout_${label} GREATER timeout)
      set(timeout ${mirevo_timeout_${label}})
    endif()
  endforeach()
  set(${labels_var} "${labels}" PARENT_SCOPE)
  set(${timeout_var} ${timeout} PARENT_SCOPE)
endfunction()

# GoogleTest's discovery with the kind's labels and limit. The discovered
# cases are known only when ctest runs, and gtest_discover_tests cannot carry
# a list-valued property (CMake 3.25 splits it), so a file that ctest reads
# after the discovered cases sets them on their list.
function(mirevo_discover_tests target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  _mirevo_kind_of(${target} ${folder} labels timeout)
  set(cases mirevo_cases_of_${target})
  gtest_discover_tests(${target} NO_PRETTY_VALUES TEST_LIST ${cases} ${ARGN})
  set(kind_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_kind.cmake)
  file(CONFIGURE OUTPUT ${kind_file} CONTENT [=[
if(@cases@)
  set_tests_properties(${@cases@} PROPERTIES LABELS "@labels@" TIMEOUT @timeout@
                       ENVIRONMENT_MODIFICATION "@mirevo_test_language@")
endif()
]=] @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${kind_file})
endfunction()

# Tests added one by one (scripts, programs under a display server) get their
# kind once every folder has added them. CMake 3.25 sets a test's properties
# only in the folder that added it, so a last folder of its own gives ctest a
# file that sets them.
function(mirevo_label_tests)
  set(script "")
  foreach(directory IN LISTS ARGN)
    get_filename_component(folder ${directory} NAME)
    get_property(tests DIRECTORY ${directory} PROPERTY TESTS)
    foreach(test IN LISTS tests)
      _mirevo_kind_of(${test} ${folder} labels timeout)
      string(APPEND script "set_tests_properties([=[${test}]=] PROPERTIES LABELS \"${labels}\" TIMEOUT ${timeout}\n"
             "                     ENVIRONMENT_MODIFICATION \"${mirevo_test_language}\")\n")
    endforeach()
  endforeach()
  set(script_file ${CMAKE_CURRENT_BINARY_DIR}/test_kinds.cmake)
  file(WRITE ${script_file} "${script}")
  set(last_folder ${CMAKE_CURRENT_BINARY_DIR}/test_kinds)
  file(CONFIGURE OUTPUT ${last_folder}/CMakeLists.txt
       CONTENT "set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES [=[${script_file}]=])\n" @ONLY)
  add_subdirectory(${last_folder} ${last_folder}-build)
endfunction()
