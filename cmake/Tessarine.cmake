# Project-wide build rules: warnings, the Shift-JIS execution character set, sanitizers,
# and helpers that turn each source folder into part of a static library.

set(TESSARINE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(tessarine_options INTERFACE)
target_compile_options(tessarine_options INTERFACE -Wall -Wextra -finput-charset=UTF-8)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Every string literal of game and test code becomes Shift-JIS bytes.
  target_compile_options(tessarine_options INTERFACE -fexec-charset=CP932)
  target_compile_definitions(tessarine_options INTERFACE TESSARINE_LITERALS_CP932=1)
else()
  # clang only knows UTF-8 literals; it is used for the fuzz build alone, where the
  # parsers are driven with raw bytes and literal encodings do not matter.
  target_compile_definitions(tessarine_options INTERFACE TESSARINE_LITERALS_CP932=0)
endif()
target_include_directories(tessarine_options INTERFACE ${TESSARINE_ROOT}/src)
target_compile_definitions(tessarine_options INTERFACE
  TESSARINE_SOURCE_LIB="${TESSARINE_ROOT}/lib"
  TESSARINE_BUILD_LIB="${CMAKE_BINARY_DIR}/lib")

if(TESSARINE_SANITIZE)
  target_compile_options(tessarine_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tessarine_options INTERFACE -fsanitize=address,undefined)
endif()
if(TESSARINE_FUZZ)
  target_compile_options(tessarine_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(tessarine_options INTERFACE -fsanitize=address,undefined)
endif()

# tessarine_folder_library(NAME FOLDERS... [DEPS ...]): one static library from every .cpp
# of the listed source folders. New files are picked up when CMake re-runs.
function(tessarine_folder_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${TESSARINE_ROOT}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(sources ${TESSARINE_ROOT}/src/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC tessarine_options ${ARG_DEPS})
endfunction()

# tessarine_folder_tests(FOLDER LIBS...): one GoogleTest program per test folder.
function(tessarine_folder_tests folder)
  file(GLOB sources CONFIGURE_DEPENDS ${TESSARINE_ROOT}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} tessarine_testing GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TESSARINE_LIB=${CMAKE_BINARY_DIR}/lib"
    DISCOVERY_TIMEOUT 60)
  add_dependencies(${target} library_tree)
endfunction()

# The repository's lib/ is UTF-8; the copy beside the program is code page 932.
function(tessarine_library_tree)
  add_custom_target(library_tree ALL
    COMMAND libconv ${TESSARINE_ROOT}/lib ${CMAKE_BINARY_DIR}/lib
    COMMENT "Writing the library tree in code page 932"
    VERBATIM)
endfunction()
