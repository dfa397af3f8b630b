# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model, for std::thread).
# One self-contained PE file: the C++ runtime and winpthread are linked in statically, and
# programs use the GUI subsystem. Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_WIN32_EXECUTABLE ON)

# Debian installs the 64-bit loader beside Wine's libraries, not on PATH.
find_program(LUMENFIELD_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
if(NOT LUMENFIELD_WINE)
  find_program(LUMENFIELD_WINE NAMES wine64 wine)
endif()
if(LUMENFIELD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMENFIELD_WINE})
endif()
