# Shared build rules for every library of the project: language levels, warnings, symbol
# visibility, sanitizers and the helpers that declare libraries, engine components and tests.

set(CMAKE_C_STANDARD 11)
set(CMAKE_C_STANDARD_REQUIRED ON)
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# Libraries find each other next to themselves, as they do inside the plug-in bundle.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")

add_compile_options(-Wall -Wextra)

if(TESSARO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TESSARO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TESSARO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TESSARO_SANITIZE must be empty, 'address' or 'thread'")
endif()

# clang links its sanitizer runtime into executables only, so the shared libraries, which are
# linked with --no-undefined, take the runtime's shared copy, found next to clang's own files.
if(NOT TESSARO_SANITIZE STREQUAL "" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  if(TESSARO_SANITIZE STREQUAL "address")
    set(runtime libclang_rt.asan-x86_64.so)
  else()
    set(runtime libclang_rt.tsan-x86_64.so)
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${runtime_path}")
    message(FATAL_ERROR "clang's sanitizer runtime ${runtime} is missing (package libclang-rt-14-dev)")
  endif()
  get_filename_component(runtime_dir ${runtime_path} DIRECTORY)
  add_link_options(-shared-libsan "LINKER:-rpath,${runtime_dir}")
endif()

# Adds a sub-directory of the tree; a missing one stops the configuration, so that a lost file
# never quietly drops a part of a library. Test folders are left out of builds without tests.
function(tessaro_add_subdirectory dir)
  get_filename_component(leaf ${dir} NAME)
  if(leaf STREQUAL "tests" AND NOT TESSARO_BUILD_TESTS)
    return()
  endif()
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt is missing")
  endif()
  add_subdirectory(${dir})
endfunction()

# An engine component is a static archive of position-independent code. The shared
# libtessaroengine.so is assembled from every registered component; tests link the archives
# directly, because internal classes are not exported from the shared object.
function(tessaro_engine_component name)
  add_library(${name} STATIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TESSARO_ENGINE_COMPONENTS ${name})
endfunction()

# tessaro_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable registered with CTest. Label "threaded" marks suites that also run
# under ThreadSanitizer in CI.
function(tessaro_add_test name)
  if(NOT TESSARO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(properties TIMEOUT 300)
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# Compiles every public header of a library as C11 on its own, so that the C contract stays
# usable from plain C callers.
function(tessaro_check_c_headers target include_dir)
  if(NOT TESSARO_BUILD_TESTS)
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${include_dir}/*.h)
  set(sources "")
  foreach(header ${headers})
    get_filename_component(stem ${header} NAME_WE)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/c_header_check/${stem}.c)
    file(WRITE ${source}.in "#include \"${header}\"\nint ${stem}_c_header_check(void) { return 0; }\n")
    configure_file(${source}.in ${source} COPYONLY)
    list(APPEND sources ${source})
  endforeach()
  if(sources)
    add_library(${target}_c_headers OBJECT ${sources})
    target_compile_options(${target}_c_headers PRIVATE -std=c11 -pedantic -Werror)
    target_link_libraries(${target}_c_headers PRIVATE ${target})
  endif()
endfunction()

# tessaro_check_exported_symbols(<shared library> <list file>)
# A test comparing the dynamic symbols the library defines with the list kept in the tree, and a
# target <library>_symbols_update that rewrites the list from the build. Sanitizer builds export
# their runtime's symbols as well and have no such test.
set(TESSARO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
function(tessaro_check_exported_symbols target list)
  if(NOT TESSARO_BUILD_TESTS OR NOT TESSARO_SANITIZE STREQUAL "")
    return()
  endif()
  set(command ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${target}> -DEXPECTED=${list}
    -DNM=${CMAKE_NM})
  add_test(NAME ${target}_exports_the_listed_symbols
    COMMAND ${command} -P ${TESSARO_CMAKE_DIR}/CheckExportedSymbols.cmake)
  add_custom_target(${target}_symbols_update
    COMMAND ${command} -DUPDATE=ON -P ${TESSARO_CMAKE_DIR}/CheckExportedSymbols.cmake
    DEPENDS ${target} VERBATIM)
endfunction()

# The default HRTF set is generated from a measured SOFA file by tools/sofa2hrtf (custom target
# tessaro_default_hrtf). A test that renders with it calls this; the path arrives as the
# definition TESSARO_DEFAULT_HRTF_PATH and the build makes the file before the test.
set(TESSARO_DEFAULT_HRTF ${CMAKE_BINARY_DIR}/hrtf/default.hrtf)
function(tessaro_uses_default_hrtf target)
  target_compile_definitions(${target} PRIVATE TESSARO_DEFAULT_HRTF_PATH="${TESSARO_DEFAULT_HRTF}")
  set_property(GLOBAL APPEND PROPERTY TESSARO_DEFAULT_HRTF_USERS ${target})
endfunction()

function(tessaro_wire_default_hrtf_users)
  get_property(users GLOBAL PROPERTY TESSARO_DEFAULT_HRTF_USERS)
  if(TARGET tessaro_default_hrtf)
    foreach(user ${users})
      add_dependencies(${user} tessaro_default_hrtf)
    endforeach()
  endif()
endfunction()
