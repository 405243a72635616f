# Labels and time limits for every test, given per test folder with exceptions
# per test executable or script test, so that a test added later gets its
# folder's kind without anyone remembering to label it.
#
#   mirevo_test_kind(<folder, executable or test> <label>...)
#   mirevo_label_tests(<test folder>...)
#
# A test's time limit is the longest of its labels' (mirevo_timeout_<label>).
# Labels and limits are given here only: they replace what a test sets itself.
#
# ctest reads the discovered GoogleTest cases only when it runs, so the labels
# go into a script that ctest reads after every test folder: a last folder of
# its own, added by mirevo_label_tests.

function(mirevo_test_kind name)
  set_property(GLOBAL PROPERTY mirevo_test_kind_${name} ${ARGN})
endfunction()

# Labels of a test or executable <name> in <folder>, and their time limit.
function(_mirevo_kind_of name folder labels_var timeout_var)
  get_property(labels GLOBAL PROPERTY mirevo_test_kind_${name})
  if(NOT labels)
    get_property(labels GLOBAL PROPERTY mirevo_test_kind_${folder})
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

# The script that ctest reads. The discovered cases' names cannot go through a
# CMake list (one that holds an unpaired square bracket joins its neighbours),
# so each executable's list of cases is read again and its property lines are
# given the labels and the time limit instead of what they set.
set(_mirevo_test_kind_helper [=[
# Every test starts in the language the program's texts are written in,
# whatever the desktop running it speaks; a test of another language sets it.
set(mirevo_test_language "LANGUAGE=unset:;LC_ALL=set:C.UTF-8")
function(mirevo_set_test_kind name labels timeout)
  set_tests_properties("${name}" PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
                       ENVIRONMENT_MODIFICATION "${mirevo_test_language}")
endfunction()
function(mirevo_set_discovered_kind tests_file labels timeout)
  if(NOT EXISTS "${tests_file}")
    return()
  endif()
  file(READ "${tests_file}" script)
  string(REGEX REPLACE "(^|\n)(add_test|set)\\([^\n]*" "" script "${script}")
  string(REGEX REPLACE "(set_tests_properties\\([^\n]*)  PROPERTIES [^\n]*"
         "\\1 PROPERTIES LABELS \"${labels}\" TIMEOUT ${timeout} ENVIRONMENT_MODIFICATION \"${mirevo_test_language}\")"
         script "${script}")
  cmake_language(EVAL CODE "${script}")
endfunction()
]=])

function(mirevo_label_tests)
  set(script "${_mirevo_test_kind_helper}")
  foreach(directory IN LISTS ARGN)
    get_filename_component(folder ${directory} NAME)
    get_property(folder_kind GLOBAL PROPERTY mirevo_test_kind_${folder})
    if(NOT folder_kind)
      message(FATAL_ERROR "the tests in ${directory} have no kind: add mirevo_test_kind(${folder} <label>...)")
    endif()
    # Test executables whose cases GoogleTest discovers.
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_property(discovered TARGET ${target} PROPERTY CTEST_DISCOVERED_TEST_COUNTER SET)
      if(discovered)
        _mirevo_kind_of(${target} ${folder} labels timeout)
        get_property(binary_dir DIRECTORY ${directory} PROPERTY BINARY_DIR)
        get_property(count TARGET ${target} PROPERTY CTEST_DISCOVERED_TEST_COUNTER)
        foreach(n RANGE 1 ${count})
          string(APPEND script "mirevo_set_discovered_kind([=[${binary_dir}/${target}[${n}]_tests.cmake]=] \"${labels}\" ${timeout})\n")
        endforeach()
      endif()
    endforeach()
    # Tests added one by one (scripts, programs under a display server).
    get_property(tests DIRECTORY ${directory} PROPERTY TESTS)
    foreach(test IN LISTS tests)
      _mirevo_kind_of(${test} ${folder} labels timeout)
      string(APPEND script "mirevo_set_test_kind([=[${test}]=] \"${labels}\" ${timeout})\n")
    endforeach()
  endforeach()

  set(script_file ${CMAKE_CURRENT_BINARY_DIR}/test_kinds.cmake)
  file(CONFIGURE OUTPUT ${script_file} CONTENT "${script}" @ONLY)
  set(last_folder ${CMAKE_CURRENT_BINARY_DIR}/test_kinds)
  file(CONFIGURE OUTPUT ${last_folder}/CMakeLists.txt
       CONTENT "set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES [=[${script_file}]=])\n" @ONLY)
  add_subdirectory(${last_folder} ${last_folder}-build)
endfunction()
