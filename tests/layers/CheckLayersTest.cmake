# Runs the layer check on the small tree beside this file and compares what it reports with the
# forbidden includes planted there: every one named by file and line, none of the allowed ones.
#   cmake -DKX_CHECK=<tools/layers.cmake> -DKX_TREE=<tree> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(expected
  "asmview/SampleView.h:8: error: layer asmview may not include \"QColor\" from Qt"
  "editor/buffer/Relative.cpp:3: error: layer editor/buffer may not include \"editor/view/Peer.h\" from layer editor/view"
  "editor/buffer/UsesView.cpp:3: error: layer editor/buffer may not include \"editor/view/Peer.h\" from layer editor/view"
  "editor/buffer/UsesView.cpp:4: error: layer editor/buffer may not include \"editor/view/Peer.h\" from layer editor/view"
  "editor/buffer/UsesWindow.h:5: error: layer editor/buffer may not include \"platform/View.h\" from layer platform"
  "editor/colors/ColorRun.h:4: error: layer editor/colors may not include \"editor/buffer/Sibling.h\" from layer editor/buffer"
  "editor/view/UsesZ80.h:4: error: layer editor/view may not include \"z80/LabelIndex.h\" from layer z80"
  "editor/edit/EditView.h:5: error: layer editor/edit may not include \"asmview/SampleView.h\" from layer asmview"
  "platform/UsesQt.cpp:5: error: layer platform may not include \"QString\" from Qt"
  "platform/UsesQt.cpp:6: error: layer platform may not include \"platform/qt/Host.h\" from layer platform/qt"
  "res/UsesTests.cpp:3: error: layer res may not include \"tests/support/FakePlatform.h\" outside every layer"
  "res/UsesTests.cpp:4: error: layer res may not include \"platform/View.h\" from layer platform"
  "z80/ByteRules.h:4: error: layer z80/bytes may not include \"editor/buffer/Sibling.h\" from layer editor/buffer"
  "z80/LineParser.h:4: error: layer z80/parser may not include \"editor/view/Peer.h\" from layer editor/view"
  "z80/LineParser.h:5: error: layer z80/parser may not include \"asmview/SampleView.h\" from layer asmview"
)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DKX_ROOT=${KX_TREE} -P ${KX_CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\n]*: error: [^\n]*" reported "${out}${err}")

set(failures "")
foreach(line IN LISTS expected)
  if(NOT line IN_LIST reported)
    string(APPEND failures "\n  not reported: ${line}")
  endif()
endforeach()
foreach(line IN LISTS reported)
  if(NOT line IN_LIST expected)
    string(APPEND failures "\n  reported but allowed: ${line}")
  endif()
endforeach()
if(result EQUAL 0)
  string(APPEND failures "\n  the check succeeded on a tree with forbidden includes")
endif()
if(failures)
  message(FATAL_ERROR "The layer check went wrong:${failures}\nIts output:\n${out}${err}")
endif()
