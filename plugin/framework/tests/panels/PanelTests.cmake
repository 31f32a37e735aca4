# Tests of the framework's panels, included at the end of the plug-in's folder (once the widget
# kit's layer exists); paths are therefore given from this file's folder.
set(panel_tests ${CMAKE_CURRENT_LIST_DIR})
vortane_add_test(vortane_framework_panels_test
  SOURCES ${panel_tests}/OSCConfigComponentTest.cpp ${panel_tests}/MidiBindComponentTest.cpp
    ${panel_tests}/MidiViewComponentTest.cpp ${panel_tests}/../OSCTestClient.cpp
  LAYERS vortane_framework_panels
  LIBS vortane_framework_probe vortane_framework_test_main
  NO_MAIN
  LOCK osc_port_search
  LOCKED_TESTS "OSCPanel.TypingALocalPort*")
vortane_add_display_test(vortane_framework_panels_window_test
  SOURCES ${panel_tests}/MidiViewTest.cpp
  LAYERS vortane_framework_panels
  LIBS vortane_gui_testing vortane_framework_probe
  NO_MAIN)
foreach(test vortane_framework_panels_test vortane_framework_panels_window_test)
  if(TARGET ${test})
    target_include_directories(${test} PRIVATE ${panel_tests}/..)
  endif()
endforeach()
