# Cross-compiles for 64-bit Windows with clang and lld against the same
# mingw-w64 runtime and libstdc++ as cmake/mingw-w64-x86_64.cmake (Debian's
# win32 thread model): a second compiler for the same program and tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The mingw-w64 GCC of the first toolchain (Debian 12: 12-win32).
file(GLOB MINGW_GCC_DIRS /usr/lib/gcc/x86_64-w64-mingw32/*-win32)
list(SORT MINGW_GCC_DIRS COMPARE NATURAL)
list(POP_BACK MINGW_GCC_DIRS MINGW_GCC_DIR)
if(NOT MINGW_GCC_DIR)
  message(FATAL_ERROR "No mingw-w64 GCC (g++-mingw-w64-x86-64-win32) found")
endif()
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-mingw32)
# GCC's own libstdc++ headers and libraries for that target; clang finds
# the mingw-w64 headers and runtime under /usr/x86_64-w64-mingw32 itself.
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${MINGW_GCC_DIR}/include/c++ -isystem ${MINGW_GCC_DIR}/include/c++/x86_64-w64-mingw32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${MINGW_GCC_DIR}")
# llvm-ar indexes the link-time optimisation data of the launcher's objects.
set(CMAKE_AR llvm-ar)
set(CMAKE_RANLIB llvm-ranlib)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Tests and tools built here run under Wine.
# Through a wrapper that keeps Wine's daemons off the callers' pipes.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh")
