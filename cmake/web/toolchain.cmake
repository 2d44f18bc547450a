# The browser build: Debian's Emscripten, with the libraries scripts/web-deps.sh built.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(TROOPER_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build-web/deps/prefix" CACHE PATH "Where web-deps.sh installed the libraries")
list(APPEND CMAKE_FIND_ROOT_PATH "${TROOPER_WEB_PREFIX}")
# Node 20 refuses the flag the package's emulator line passes.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/node-emu.sh" CACHE FILEPATH "" FORCE)
# Every object shares memory with the game's threads, and the game throws and catches.
set(CMAKE_C_FLAGS_INIT "-pthread")
# libc++ 13 has only <experimental/coroutine>, which clang 14 calls deprecated.
set(CMAKE_CXX_FLAGS_INIT "-pthread -fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread -fexceptions")
