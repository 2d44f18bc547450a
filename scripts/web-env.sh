# Sourced by the browser-build scripts: installs the toolchain on a bare machine and sets the
# environment Debian's Emscripten needs with a Node that is not Debian's own.
_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
_need=()
command -v emcc > /dev/null || _need+=(emscripten)
command -v chromium > /dev/null || _need+=(chromium)
command -v node > /dev/null || _need+=(nodejs)
command -v npm > /dev/null || _need+=(npm)
command -v dpkg-source > /dev/null || _need+=(dpkg-dev)
command -v ninja > /dev/null || _need+=(ninja-build)
command -v cmake > /dev/null || _need+=(cmake)
command -v python3 > /dev/null || _need+=(python3)
command -v xz > /dev/null || _need+=(xz-utils)
if [[ ${#_need[@]} -gt 0 ]]; then
  SUDO=""; [[ $(id -u) -eq 0 ]] || SUDO=sudo
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${_need[@]}" > /dev/null \
    || { $SUDO apt-get update -q > /dev/null && $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${_need[@]}" > /dev/null; }
fi
# Emscripten's JS optimiser needs Debian's acorn module.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export TROOPER_NODE_EMU="$_root/cmake/web/node-emu.sh"
# The package's system libraries are a frozen cache: emcc only reads them.
export EM_FROZEN_CACHE=1
unset _need _root
