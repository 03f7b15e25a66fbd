# WRAITHEN_MINGW_RUNTIME_DLLS: the mingw-w64 runtime DLLs that the programs
# built here load (C++ library, GCC's support library, winpthreads), where
# the cross compiler finds them.
set(WRAITHEN_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find its runtime ${dll}")
  endif()
  file(REAL_PATH "${path}" path)
  list(APPEND WRAITHEN_MINGW_RUNTIME_DLLS "${path}")
endforeach()
