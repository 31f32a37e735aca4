# Compares the dynamic symbols a shared library defines with the list kept in the tree, so that a
# component left out of the link, or an internal name let out, fails the tests.
#   cmake -DLIBRARY=<shared object> -DEXPECTED=<list> -DNM=<nm> [-DUPDATE=ON] -P <this file>
# With UPDATE the list is rewritten from the library instead.
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(actual "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-f]* [A-Za-z] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  # Names the linker or the C++ library emit, not the library's own.
  if(name MATCHES "^(_init|_fini|_edata|_end|__bss_start)$" OR name MATCHES "^_Z(Z?N?K?St|T[ISV]|N9__gnu_cxx)")
    continue()
  endif()
  list(APPEND actual "${name}")
endforeach()
list(SORT actual)

if(UPDATE)
  list(JOIN actual "\n" text)
  file(WRITE "${EXPECTED}" "${text}\n")
  list(LENGTH actual count)
  message(STATUS "${EXPECTED}: ${count} symbols")
  return()
endif()

file(STRINGS "${EXPECTED}" expected)
set(missing ${expected})
list(REMOVE_ITEM missing ${actual})
set(unexpected ${actual})
list(REMOVE_ITEM unexpected ${expected})
if(missing OR unexpected)
  list(JOIN missing "\n  " missing_text)
  list(JOIN unexpected "\n  " unexpected_text)
  message(FATAL_ERROR "${LIBRARY} does not export what ${EXPECTED} lists.\n"
    "Missing:\n  ${missing_text}\nNot listed:\n  ${unexpected_text}\n"
    "If the change is meant, update the list (target <library>_symbols_update).")
endif()
