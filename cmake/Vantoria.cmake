# Subfolders of the current folder that hold a CMakeLists.txt of their own.
function(vt_nested_dirs out)
  file(GLOB_RECURSE sublists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(dirs "")
  foreach(list ${sublists})
    get_filename_component(dir ${list} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Adds the outermost of those folders; deeper ones are added by their parents.
function(vt_add_outer_dirs dirs)
  foreach(dir ${dirs})
    set(outer TRUE)
    foreach(other ${dirs})
      if(NOT other STREQUAL dir AND dir MATCHES "^${other}/")
        set(outer FALSE)
      endif()
    endforeach()
    if(outer)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# One precompiled header for the whole build, made once by a target of its own (vt_pch) and reused by
# every other. A copy per target cost a twelfth of a build and filled the compiler cache with 49
# copies of 100 MB. Only with clang: gcc loads its precompiled header more slowly than it parses
# these headers.
set(VT_PCH_HEADERS <nlohmann/json.hpp> <string> <vector> <memory> <functional> <optional>)
function(vt_pch_target name)
  set(src ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "")
  endif()
  add_library(${name} OBJECT ${src})
  target_precompile_headers(${name} PRIVATE ${VT_PCH_HEADERS})
  target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json)
  # Without its build time inside, the header's users can come from the compiler cache.
  target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
endfunction()

# The header is made once for the code, once for the tests' own code, which is compiled without
# optimisation (vt_tests), and once for the position-independent code (the sandbox): a header must be
# made as its users are compiled. The tests' header holds GoogleTest and GoogleMock too, and a second
# one (APPTESTS) also the app fixture with the app headers it pulls in (support/AppTestEnv.h), which
# every unit that uses it parsed again. Programs that do not use the fixture keep the smaller one: a
# change to an app header does not make them miss the compiler cache.
function(vt_use_pch target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(pch vt_pch)
  if(ARGV1 STREQUAL "TESTS")
    set(pch vt_pch_tests)
  elseif(ARGV1 STREQUAL "APPTESTS")
    set(pch vt_pch_apptests)
  elseif(ARGV1 STREQUAL "PIC")
    set(pch vt_pch_pic)
  endif()
  if(NOT TARGET ${pch})
    vt_pch_target(${pch})
    if(pch STREQUAL "vt_pch_tests" OR pch STREQUAL "vt_pch_apptests")
      target_compile_options(${pch} PRIVATE ${VT_TEST_CODE_OPTIONS})
      target_precompile_headers(${pch} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
      # Compiled as the test support library's users are, without linking it: it uses this header.
      target_include_directories(${pch} PRIVATE $<TARGET_PROPERTY:vt_testsupport,INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(${pch} PRIVATE $<TARGET_PROPERTY:vt_testsupport,INTERFACE_COMPILE_DEFINITIONS>)
      target_link_libraries(${pch} PRIVATE GTest::gmock)
      if(pch STREQUAL "vt_pch_apptests")
        target_precompile_headers(${pch} PRIVATE [["support/AppTestEnv.h"]])
      endif()
      vt_pch_codegen(${pch})
    elseif(pch STREQUAL "vt_pch_pic")
      set_target_properties(vt_pch_pic PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
  endif()
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${pch})
  if(TARGET ${pch}_code)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE ${pch}_code)
      target_link_options(${target} PRIVATE -Wl,--gc-sections)
    else()
      target_link_libraries(${target} PRIVATE ${pch}_code)
      target_link_options(${target} INTERFACE -Wl,--gc-sections)
    endif()
  endif()
endfunction()

# The code of what a header instantiates is compiled once, into a library of its own beside the
# header (clang's -fpch-codegen), where each unit that used it compiled its own copy; its users link
# that library. It holds every inline function of the headers, some of which call what the standard
# library keeps to itself, so its users link with unused sections dropped: those calls go with them.
function(vt_pch_codegen pch)
  target_compile_options(${pch} PRIVATE "SHELL:-Xclang -fmodules-codegen" "SHELL:-Xclang -fmodules-debuginfo")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${pch}.dir/cmake_pch.hxx.pch)
  # As a source the header is named by its absolute path, which the build does not match with the
  # step that makes it: without this dependency the object could be compiled from a stale header.
  set_source_files_properties(${file} PROPERTIES LANGUAGE CXX GENERATED TRUE OBJECT_DEPENDS ${file})
  add_library(${pch}_code STATIC ${file})
  add_dependencies(${pch}_code ${pch})
  # Compiled as the header's users are; a compiled header takes no dependency-file options.
  get_target_property(options ${pch} COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "^SHELL:")
  # "-x none": CMake names the language of the source, but clang must see a compiled header.
  target_compile_options(${pch}_code PRIVATE ${options} -Wno-unused-command-line-argument -x none)
  get_target_property(pic ${pch} POSITION_INDEPENDENT_CODE)
  set_target_properties(${pch}_code PROPERTIES POSITION_INDEPENDENT_CODE "${pic}")
endfunction()

# The tests' own code is compiled without optimisation: optimising it took two thirds of a test
# unit's compile time under the sanitizers, and the code it exercises stays optimised.
set(VT_TEST_CODE_OPTIONS -O0)

# One static library per folder; sources are globbed so a new file needs no list edit.
# A subfolder with a CMakeLists.txt of its own is a library of its own: it is
# left out of this folder's sources and added after it.
# PIC: compiled position-independent, for a module to link too; such a library has a precompiled
# header of its own, as one made for code that is not cannot serve it.
function(vt_library name)
  cmake_parse_arguments(A "PIC" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  vt_nested_dirs(subdirs)
  foreach(dir ${subdirs})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(NOT srcs)
    # A folder whose sources have not landed yet still gives a linkable target.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  # Thirty-two files a unit: each unit compiles its own copy of the JSON and standard templates it
  # uses, under the sanitizers; eight a unit cost the request classes two thirds more.
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${VT_UNITY} UNITY_BUILD_BATCH_SIZE 32)
  if(A_PIC)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    vt_use_pch(${name} PIC)
  else()
    vt_use_pch(${name})
  endif()
  vt_add_outer_dirs("${subdirs}")
endfunction()

set(VT_LSAN_SUPP ${PROJECT_SOURCE_DIR}/tests/lsan.supp)
# Where the screen tests, the walks and the widget gallery draw the pictures docs/screenshots holds
# (tests/shots compares them; `make screenshots` copies them over).
set(VT_SCREEN_SHOTS ${PROJECT_BINARY_DIR}/shots/screens)
set(VT_WALK_SHOTS ${PROJECT_BINARY_DIR}/shots/walks)
set(VT_WIDGET_SHOTS ${PROJECT_BINARY_DIR}/shots/widgets)
# What a test added with add_test (the walks, the leak probe) runs under; GoogleTest executables get
# the same from tests/support/sanitizer.
set(VT_SANITIZER_ENV
    "LSAN_OPTIONS=suppressions=${VT_LSAN_SUPP}:print_suppressions=0"
    "ASAN_OPTIONS=detect_leaks=1"
    "UBSAN_OPTIONS=print_stacktrace=1")

# A GoogleTest executable per test folder, each suite its own CTest test.
function(vt_tests name)
  cmake_parse_arguments(A "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  vt_nested_dirs(subdirs)
  foreach(dir ${subdirs})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/")
  endforeach()
  vt_add_outer_dirs("${subdirs}")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} vt_testsupport GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${VT_TEST_CODE_OPTIONS})
  # A program whose code uses the app fixture takes the tests' header that holds it.
  set(pch TESTS)
  file(GLOB_RECURSE own_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(dir ${subdirs})
    list(FILTER own_headers EXCLUDE REGEX "^${dir}/")
  endforeach()
  foreach(file ${srcs} ${own_headers})
    file(STRINGS ${file} uses_fixture REGEX "^#include \"support/AppTestEnv.h\"" LIMIT_COUNT 1)
    if(uses_fixture)
      set(pch APPTESTS)
      break()
    endif()
  endforeach()
  vt_use_pch(${name} ${pch})
  # One unity file per test folder, whatever the files around it: names at file scope need be unique
  # only within their folder, and adding a file elsewhere never joins two folders in one file.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${VT_UNITY} UNITY_BUILD_MODE GROUP)
  foreach(src ${srcs})
    get_filename_component(src_dir ${src} DIRECTORY)
    file(RELATIVE_PATH rel_dir ${CMAKE_CURRENT_SOURCE_DIR} ${src_dir}/)
    string(MAKE_C_IDENTIFIER "folder_${rel_dir}" group)
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  # The sanitizers' own settings are compiled in (tests/support/sanitizer): the properties pass
  # through a flattened list, which keeps only one environment variable whole. They are compiled once
  # for all the test programs.
  if(NOT TARGET vt_sanitizer_defaults)
    add_library(vt_sanitizer_defaults OBJECT ${PROJECT_SOURCE_DIR}/tests/support/sanitizer/SanitizerDefaults.cpp)
  endif()
  target_link_libraries(${name} PRIVATE vt_sanitizer_defaults)
  # One CTest test per suite, listed when CTest runs (cmake/GTestSuites.cmake).
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake CONTENT
"set(VT_EXE [==[$<TARGET_FILE:${name}>]==])
set(VT_OUT [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
set(VT_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(VT_LABELS [==[${A_LABELS}]==])
set(VT_ENV [==[LSAN_OPTIONS=suppressions=${VT_LSAN_SUPP}:print_suppressions=0]==])
set(VT_SHOTS [==[${VT_SCREEN_SHOTS}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
endfunction()
