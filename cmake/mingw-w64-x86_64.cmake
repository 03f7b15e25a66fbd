# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix threads,
# which std::thread and Qt need) against the Qt built by scripts/windows.sh.
#
#   cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
#
# The Qt prefix comes from WRAITHEN_QT_PREFIX (cache or environment), else
# from the cache folder the build script builds it in (windows_qt.cmake).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_wraithen_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_wraithen_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_wraithen_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_wraithen_triple}-windres)
set(CMAKE_AR ${_wraithen_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_wraithen_triple}-ranlib CACHE FILEPATH "")

include(${CMAKE_CURRENT_LIST_DIR}/windows_qt.cmake)
# try_compile() projects re-read this file; hand them the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WRAITHEN_QT_PREFIX)

# Target libraries and packages come only from the Qt prefix and the
# mingw sysroot; programs (compilers, host moc/rcc/uic) from the host.
set(CMAKE_FIND_ROOT_PATH "${WRAITHEN_QT_PREFIX}" /usr/${_wraithen_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_PREFIX_PATH "${WRAITHEN_QT_PREFIX}")

# A cross-built Qt takes moc, rcc and uic from a host Qt of the same
# version: Debian's qt6-base-dev-tools (6.4.2) under /usr.
set(QT_HOST_PATH /usr CACHE PATH "Host Qt used for moc, rcc and uic")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake
    CACHE PATH "CMake packages of the host Qt")

# Windows programs run here under wine64. The tests use a wrapper around it
# that also finds the Qt and mingw DLLs (tests/CMakeLists.txt). Debian keeps
# the 64-bit loader out of PATH (/usr/bin/wine is a wrapper that wants wine32
# too).
if(EXISTS /usr/lib/wine/wine64)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR wine64)
endif()
