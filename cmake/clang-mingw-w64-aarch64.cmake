# Cross-compiles for Windows on ARM64 with Debian's clang 16 and lld 16
# against the sysroot that scripts/arm64-toolchain.sh builds (mingw-w64
# headers and runtime, libc++): bash scripts/build-arm64.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ARM64_SYSROOT "" CACHE PATH "The sysroot of scripts/arm64-toolchain.sh")
if(NOT IS_DIRECTORY "${ARM64_SYSROOT}/lib")
  message(FATAL_ERROR "No ARM64 sysroot at '${ARM64_SYSROOT}': "
          "configure through scripts/build-arm64.sh")
endif()
set(LLVM_BIN /usr/lib/llvm-16/bin)
set(CMAKE_C_COMPILER ${LLVM_BIN}/clang)
set(CMAKE_CXX_COMPILER ${LLVM_BIN}/clang++)
set(CMAKE_C_COMPILER_TARGET aarch64-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET aarch64-w64-mingw32)
set(CMAKE_SYSROOT ${ARM64_SYSROOT})
# libc++ was built with these (zig passes them in place of a __config_site).
set(ARM64_LIBCXX_DEFINES
    "-D_LIBCPP_DISABLE_VISIBILITY_ANNOTATIONS -D_LIBCXXABI_DISABLE_VISIBILITY_ANNOTATIONS -D_LIBCPP_HAS_NO_VENDOR_AVAILABILITY_ANNOTATIONS -D_LIBCPP_ABI_VERSION=1 -D_LIBCPP_ABI_NAMESPACE=__1")
# -fno-file-reproducible: clang 16 would write __FILE__ with the host's
# separators after -ffile-prefix-map; the GCC build writes it as given.
set(CMAKE_C_FLAGS_INIT "-fno-file-reproducible")
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++ ${ARM64_LIBCXX_DEFINES} -fno-file-reproducible")
# The PE time stamp: cmake/link_at_source_date.sh gives lld SOURCE_DATE_EPOCH.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -stdlib=libc++")
set(CMAKE_AR ${LLVM_BIN}/llvm-ar)
set(CMAKE_RANLIB ${LLVM_BIN}/llvm-ranlib)
set(CMAKE_RC_COMPILER ${LLVM_BIN}/llvm-rc)
set(CMAKE_FIND_ROOT_PATH ${ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Tests and tools built here run under arm64 Wine in an arm64 Debian chroot
# (scripts/arm64-wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/arm64-wine-run.sh")
