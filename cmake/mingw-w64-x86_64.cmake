# Cross-compiles quantor.exe for 64-bit Windows with Debian's MinGW-w64
# (package g++-mingw-w64-x86-64-posix), statically linked so that the one file
# runs on any Windows machine:
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The -posix compilers carry the C++ threads that the program's readers use.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No MinGW runtime DLLs to ship beside the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The header-only JSON libraries of Debian's nlohmann-json3-dev and
# rapidjson-dev live among the build system's own headers, which this compiler
# must not see: the build takes a copy of the libraries' folders alone
# (CMakeLists.txt).
set(QUANTOR_JSON_INCLUDE_DIR /usr/include CACHE PATH "The folder that holds nlohmann/json.hpp")
set(QUANTOR_RAPIDJSON_INCLUDE_DIR /usr/include CACHE PATH "The folder that holds rapidjson/reader.h")
