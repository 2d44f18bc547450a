#!/bin/sh
# CMake's try_run emulator for the browser build: Node 20 rejects the flag emcmake passes and
# would pick its own fetch for the .wasm, so it runs plain node without that fetch.
exec node --no-experimental-fetch "$@"
