# Build rules shared by the plug-in's layers.
#
# JUCE's modules are compiled twice per build directory: once into the plug-in's own shared-code
# archive (made by juce_add_plugin) and once into `vortane_juce`, the archive unit tests link.
# Our own code is compiled once, as one object library per layer, and those objects go into both.
# For that to be sound every JUCE configuration macro must be the same on both sides, so they are
# set in one place, `vortane_juce_options`.

set(VORTANE_JUCE_MODULES
  juce::juce_core juce::juce_events juce::juce_data_structures juce::juce_audio_basics
  juce::juce_audio_devices juce::juce_audio_processors juce::juce_graphics juce::juce_gui_basics
  juce::juce_opengl juce::juce_osc)

add_library(vortane_juce_options INTERFACE)
target_compile_definitions(vortane_juce_options INTERFACE
  JUCE_WEB_BROWSER=0 JUCE_USE_CURL=1 JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
  JUCE_VST3_CAN_REPLACE_VST2=0 JUCE_DISPLAY_SPLASH_SCREEN=0 JUCE_REPORT_APP_USAGE=0
  JUCE_MODAL_LOOPS_PERMITTED=0 JUCE_STANDALONE_APPLICATION=0 JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0 JUCE_ALSA=1 JUCE_JACK=0 JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

find_package(CURL REQUIRED)

# vortane_juce_sources(<target>)
# Rules for a target that compiles JUCE's own sources. They are not ours to keep warning-free, and
# in sanitizer builds one overflow of theirs (in juce_core) is left alone: JUCE's BigInteger
# negates INT64_MIN when a 64-channel VST3 arrangement sets speaker bit 63, harmless on every
# compiler but undefined by the letter of C++, and UBSan would stop every 64-channel test there.
function(vortane_juce_sources target)
  target_compile_options(${target} PRIVATE -w)
  if(TESSARO_SANITIZE STREQUAL "address")
    set_property(SOURCE ${JUCE_MODULES_DIR}/juce_core/juce_core.cpp TARGET_DIRECTORY ${target}
      APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=signed-integer-overflow)
  endif()
endfunction()

# JUCE compiled for unit tests, with the same modules and macros as the plug-in.
add_library(vortane_juce STATIC)
target_link_libraries(vortane_juce
  PRIVATE ${VORTANE_JUCE_MODULES}
  PUBLIC vortane_juce_options juce::juce_recommended_config_flags CURL::libcurl
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
vortane_juce_sources(vortane_juce)
set_target_properties(vortane_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

# vortane_juce_headers_of(<interface> <archive>)
# An interface target with the include directories and macros of a JUCE archive, without its
# sources: our own code compiles against the same JUCE configuration the archive was built with.
function(vortane_juce_headers_of interface archive)
  add_library(${interface} INTERFACE)
  target_include_directories(${interface} SYSTEM INTERFACE
    $<TARGET_PROPERTY:${archive},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${interface} INTERFACE
    $<TARGET_PROPERTY:${archive},COMPILE_DEFINITIONS>)
endfunction()

# Headers and macros of that JUCE for the layers' objects.
vortane_juce_headers_of(vortane_juce_headers vortane_juce)
target_link_libraries(vortane_juce_headers INTERFACE vortane_juce_options)

# vortane_layer(<name> SOURCES <files...> [DEPENDS <layers...>] [LIBS <targets...>])
# One layer of the plug-in (framework, processor, widgets, editor, resources) as an object
# library. DEPENDS names lower layers; tests and the bundle receive the whole closure.
function(vortane_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  add_library(${name} OBJECT ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC vortane_juce_headers ${L_DEPENDS} ${L_LIBS})
  set_target_properties(${name} PROPERTIES VORTANE_LAYER_DEPENDS "${L_DEPENDS}")
  set_property(GLOBAL APPEND PROPERTY VORTANE_LAYERS ${name})
endfunction()

# The layers named and every layer below them, each once.
function(vortane_layer_closure out)
  set(result "")
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending layer)
    if(NOT layer IN_LIST result)
      list(APPEND result ${layer})
      get_target_property(below ${layer} VORTANE_LAYER_DEPENDS)
      if(below)
        list(APPEND pending ${below})
      endif()
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Engineers sharing one working tree may see a test listed before its sources are saved; a local
# build can skip such tests instead of failing to configure. CI keeps this off.
option(VORTANE_SKIP_INCOMPLETE_TESTS "Leave out plug-in tests whose sources are missing" OFF)

# vortane_add_test(<name> SOURCES <files...> LAYERS <layers...> [LIBS <targets...>]
#                  [LABELS <labels...>] [NO_MAIN] [LOCK <resource> LOCKED_TESTS <gtest filter>])
# A GoogleTest executable over plug-in layers, linked with the test JUCE. NO_MAIN for suites
# that bring their own main (GUI tests run JUCE's message loop). LOCK: see vortane_discover_tests.
function(vortane_add_test name)
  if(NOT TESSARO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "NO_MAIN" "LOCK;LOCKED_TESTS" "SOURCES;LAYERS;LIBS;LABELS" ${ARGN})
  if(VORTANE_SKIP_INCOMPLETE_TESTS)
    foreach(source ${T_SOURCES})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source} AND NOT EXISTS ${source})
        message(STATUS "Skipping test ${name}: ${source} does not exist yet")
        return()
      endif()
    endforeach()
  endif()
  vortane_layer_closure(layers ${T_LAYERS})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${layers} ${T_LIBS} vortane_juce GTest::gtest GTest::gmock)
  if(NOT T_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  vortane_discover_tests(${name} LABELS ${T_LABELS} LOCK ${T_LOCK} LOCKED_TESTS ${T_LOCKED_TESTS})
endfunction()

# Plug-in tests never touch the user's folders nor the maker's server, however they are run: their
# data, settings and logs live in the build tree, where the update check is pointed at a closed
# port of 127.0.0.1. Tests that need a folder of their own set VORTANE_DATA_DIR themselves.
set(VORTANE_TEST_DATA_DIR ${CMAKE_BINARY_DIR}/test-data)
file(MAKE_DIRECTORY ${VORTANE_TEST_DATA_DIR}/config/Zelt)
file(WRITE "${VORTANE_TEST_DATA_DIR}/config/Zelt/Zelt Tools Version.settings"
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
  "  <VALUE name=\"versionServer\" val=\"http://127.0.0.1:9\"/>\n</PROPERTIES>\n")

# vortane_discover_tests(<executable> [LABELS <labels...>]
#                        [LOCK <resource> LOCKED_TESTS <gtest filter>])
# Registers every GoogleTest case of the executable with CTest, each with a time-out and the
# build tree's data folder. (CTest's environment property holds one variable here: the discovery
# script splits a list into separate properties.) The cases matching LOCKED_TESTS hold the named
# resource while they run, so that CTest never runs two holders of one resource at once, in any
# executable: say, cases that take every port of a range and cases that need one of them free.
function(vortane_discover_tests name)
  cmake_parse_arguments(D "" "LOCK;LOCKED_TESTS" "LABELS" ${ARGN})
  set(properties TIMEOUT 300 ENVIRONMENT "VORTANE_DATA_DIR=${VORTANE_TEST_DATA_DIR}")
  if(D_LABELS)
    list(APPEND properties LABELS "${D_LABELS}")
  endif()
  if(NOT D_LOCK)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${D_LOCKED_TESTS}"
    PROPERTIES ${properties})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${D_LOCKED_TESTS}"
    PROPERTIES ${properties} RESOURCE_LOCK ${D_LOCK})
endfunction()
