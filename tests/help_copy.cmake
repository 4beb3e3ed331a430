cmake_minimum_required(VERSION 3.25)
# Fails when the help folder beside the binary (BUILT) differs in its files from the
# sources' (SOURCE): a picture renamed or removed in the sources must not stay in
# the copy, where the page could still show it.
file(GLOB_RECURSE built RELATIVE "${BUILT}" "${BUILT}/*")
file(GLOB_RECURSE source RELATIVE "${SOURCE}" "${SOURCE}/*")
list(REMOVE_ITEM built ".copied")
list(SORT built)
list(SORT source)
if(NOT built STREQUAL source)
  set(extra ${built})
  list(REMOVE_ITEM extra ${source})
  set(missing ${source})
  list(REMOVE_ITEM missing ${built})
  message(FATAL_ERROR "Help folder copy differs from the sources: extra [${extra}] missing [${missing}]")
endif()
list(LENGTH built n)
message(STATUS "${n} help files, as in the sources")
