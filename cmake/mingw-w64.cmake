# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread model, for std::thread)
# and runs what it builds (tests, try_run) under Wine.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DQUARNEL_WINDOWS_DEPS=<prefix> ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_target x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)

# The libraries built for Windows by tools/build-windows.sh.
set(QUARNEL_WINDOWS_DEPS "" CACHE PATH "Prefix of the libraries built for Windows")
# try_compile projects load this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUARNEL_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
# pkg-config reads only the .pc files of the Windows libraries, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${mingw_target}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
if(QUARNEL_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${QUARNEL_WINDOWS_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} "${QUARNEL_WINDOWS_DEPS}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
endif()
# Programs (pkg-config, wine) are the build machine's own; everything linked comes from the roots.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Static runtime and libraries: the programs need no MinGW DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(Boost_USE_STATIC_LIBS ON)
# Debian's MinGW zlib also has an import library, which find_library would take first.
set(ZLIB_USE_STATIC_LIBS ON)
