#!/usr/bin/env bash
# Builds the browser build's libraries once, from Debian's source packages, with Debian's
# Emscripten: SDL2 (+ SDL2_image, SDL2_mixer), libogg + libvorbis, Bullet and a small FFmpeg.
# Everything is compiled with -pthread (the game's threads need shared memory in every object).
# Results go to $TROOPER_WEB_DEPS (default build-web/deps); a library already built is kept.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
D="${TROOPER_WEB_DEPS:-$root/build-web/deps}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
mkdir -p "$D"/{src,build,prefix/lib,prefix/include,stamp,log}
S=$D/src B=$D/build P=$D/prefix
T0=$(date +%s); say() { echo "[web-deps $(( $(date +%s) - T0 )) s] $*"; }

source "$root/scripts/web-env.sh"

# Debian's source packages; apt-get source needs a deb-src twin of the binary list.
fetch_sources() {
  local want=(libsdl2 libsdl2-image libsdl2-mixer libogg libvorbis bullet ffmpeg) missing=()
  for p in "${want[@]}"; do
    [[ -f "$S/.got-$p" ]] || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return
  if ! grep -qsE '^Types:.*deb-src|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/*; then
    local from
    from=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 || true)
    if [[ -n "$from" ]]; then
      sed 's/^Types: deb$/Types: deb-src/' "$from" > /etc/apt/sources.list.d/trooper-src.sources
    else
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/trooper-src.list
    fi
    apt-get update -q > "$D/log/apt-update.log" 2>&1
  fi
  for p in "${missing[@]}"; do
    (cd "$S" && apt-get source -q "$p" > "$D/log/source-$p.log" 2>&1) && touch "$S/.got-$p"
  done
  say "sources unpacked: ${missing[*]}"
}
srcdir() { ls -d "$S"/$1-[0-9]*/ | head -1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_PREFIX_PATH="$P"
        -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-pthread -O2"
        -DCMAKE_CXX_FLAGS="-pthread -O2" -DCMAKE_CROSSCOMPILING_EMULATOR="$TROOPER_NODE_EMU")
# One CMake library: configure, build, install, stamp. $3.. are its options.
cmake_lib() {
  local name=$1 src=$2 j=$3; shift 3
  [[ -f "$D/stamp/$name" ]] && return 0
  rm -rf "${B:?}/$name"; mkdir -p "$B/$name"
  if (cd "$B/$name" && emcmake cmake "${common[@]}" "$@" "$src" > "$D/log/$name-configure.log" 2>&1 \
      && ninja -j"$j" > "$D/log/$name-build.log" 2>&1 && ninja install > "$D/log/$name-install.log" 2>&1); then
    touch "$D/stamp/$name"; say "built $name"
  else
    echo "web-deps: $name failed; the end of its logs:" >&2; tail -25 "$D/log/$name"-*.log >&2; return 1
  fi
}

sdl_chain() {
  # The SDL2 configure runs ~160 checks, each a full link; their answers for this toolchain
  # are kept in a CMake initial cache, which leaves only the generate step.
  local seed=()
  [[ -f "$root/cmake/web/sdl2-checks.cmake" ]] && seed=(-C "$root/cmake/web/sdl2-checks.cmake")
  cmake_lib sdl2 "$(srcdir libsdl2)" 2 "${seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
  cmake_lib sdl2_image "$(srcdir libsdl2-image)" 2 -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=OFF
  # The game decodes its own sounds and hands the mixer raw samples: no codec libraries.
  cmake_lib sdl2_mixer "$(srcdir libsdl2-mixer)" 2 -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}

vorbis_chain() {
  cmake_lib ogg "$(srcdir libogg)" 1 -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
  cmake_lib vorbis "$(srcdir libvorbis)" 1 -DBUILD_TESTING=OFF
}

bullet_lib() {
  [[ -f "$D/stamp/bullet" ]] && return 0
  local bs; bs="$(srcdir bullet)src"
  rm -rf "$B/bullet"; mkdir -p "$B/bullet" "$P/include/bullet"
  # Only the three libraries the physics layer uses, single precision like Debian's build.
  for lib in LinearMath BulletCollision BulletDynamics; do
    (cd "$bs" && find $lib -name '*.cpp') | xargs -P"$1" -I{} sh -c \
      'em++ -O2 -pthread -I"$0" -c "$0/$1" -o "$2/$(echo "$1" | tr / _).o"' "$bs" {} "$B/bullet"
    emar rcs "$P/lib/lib$lib.a" "$B/bullet/${lib}"_*.o
  done
  (cd "$bs" && find . -name '*.h' -exec install -D -m644 {} "$P/include/bullet/{}" \;)
  touch "$D/stamp/bullet"; say "built bullet"
}

ffmpeg_lib() {
  [[ -f "$D/stamp/ffmpeg" ]] && return 0
  local fs; fs="$(srcdir ffmpeg)"
  rm -rf "$B/ffmpeg"; mkdir -p "$B/ffmpeg"
  # Only what the advertisements use: MP4 (mov) with MPEG-4 Visual or H.264 video and AAC
  # sound, scaled to RGBA and resampled. FFmpeg's own threads stay off: the game decodes on
  # a thread of its own.
  if (cd "$B/ffmpeg" && emconfigure "$fs/configure" --prefix="$P" --enable-cross-compile --target-os=none \
        --arch=x86_32 --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm \
        --disable-everything --disable-programs --disable-doc --disable-asm --disable-inline-asm \
        --disable-x86asm --disable-stripping --disable-network --disable-autodetect --disable-debug \
        --disable-pthreads --disable-w32threads --disable-os2threads \
        --disable-avdevice --disable-avfilter --disable-postproc \
        --enable-avformat --enable-avcodec --enable-swscale --enable-swresample \
        --enable-demuxer=mov --enable-decoder=mpeg4,h264,aac --enable-parser=mpeg4video,h264,aac \
        --enable-protocol=file --extra-cflags="-pthread -O2" --extra-ldflags="-pthread" \
        > "$D/log/ffmpeg-configure.log" 2>&1 \
      && make -j"$1" > "$D/log/ffmpeg-build.log" 2>&1 && make install > "$D/log/ffmpeg-install.log" 2>&1); then
    touch "$D/stamp/ffmpeg"; say "built ffmpeg"
  else
    echo "web-deps: ffmpeg failed; the end of its logs:" >&2; tail -25 "$D/log/ffmpeg"-*.log >&2; return 1
  fi
}

# Header-only libraries from the machine's own packages, copied so the browser build never
# sees the host's /usr/include.
headers() {
  for h in nlohmann glm fmt spdlog stb stb_image_write.h; do
    [[ -e "/usr/include/$h" ]] && cp -r "/usr/include/$h" "$P/include/"
  done
  true
}

fetch_sources
headers
pids=()
sdl_chain & pids+=($!)
vorbis_chain & pids+=($!)
bullet_lib 1 & pids+=($!)
ffmpeg_lib $(( jobs > 2 ? jobs - 2 : 1 )) & pids+=($!)
rc=0
for p in "${pids[@]}"; do wait "$p" || rc=1; done
[[ $rc -eq 0 ]] && say "libraries ready in $P"
exit $rc
