# Where the Qt for Windows that scripts/windows.sh builds is kept:
# WRAITHEN_QT_PREFIX (cache or environment), else qt-VERSION-win64 in the
# cache folder, ${WRAITHEN_CACHE_DIR:-$HOME/.cache/wraithen}. Included by the
# toolchain and the tests (the wine prefix is kept there too); run as
# `cmake -P cmake/windows_qt.cmake`, it prints the version, the cache folder
# and the prefix, a line each, for scripts/windows.sh.
set(WRAITHEN_QT_VERSION 6.4.2)
if(DEFINED ENV{WRAITHEN_CACHE_DIR})
  set(WRAITHEN_CACHE_DIR "$ENV{WRAITHEN_CACHE_DIR}")
else()
  set(WRAITHEN_CACHE_DIR "$ENV{HOME}/.cache/wraithen")
endif()
if(NOT WRAITHEN_QT_PREFIX)
  if(DEFINED ENV{WRAITHEN_QT_PREFIX})
    set(WRAITHEN_QT_PREFIX "$ENV{WRAITHEN_QT_PREFIX}")
  else()
    set(WRAITHEN_QT_PREFIX "${WRAITHEN_CACHE_DIR}/qt-${WRAITHEN_QT_VERSION}-win64")
  endif()
endif()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo
    "${WRAITHEN_QT_VERSION}\n${WRAITHEN_CACHE_DIR}\n${WRAITHEN_QT_PREFIX}")
endif()
