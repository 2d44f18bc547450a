# The browser build's libraries, as the targets the native build gets from its packages.
# They come from scripts/web-deps.sh's prefix; nothing of the host's /usr is seen.
set(P "${TROOPER_WEB_PREFIX}")
if(NOT EXISTS "${P}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${P}: run scripts/web-deps.sh (or scripts/web.sh) first")
endif()
find_package(Threads REQUIRED)

function(trooper_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${T_LIBS})
    list(APPEND libs "${P}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}" INTERFACE_COMPILE_DEFINITIONS "${T_DEFINES}")
endfunction()

trooper_web_target(nlohmann_json::nlohmann_json INCLUDES ${P}/include)
trooper_web_target(glm::glm INCLUDES ${P}/include)
# Debian's spdlog headers expect an outside fmt; both are used header-only here.
trooper_web_target(spdlog::spdlog INCLUDES ${P}/include DEFINES FMT_HEADER_ONLY)
trooper_web_target(PkgConfig::SDL2 INCLUDES ${P}/include/SDL2 LIBS SDL2)
trooper_web_target(PkgConfig::SDL2_MIXER INCLUDES ${P}/include/SDL2 LIBS SDL2_mixer)
trooper_web_target(PkgConfig::SDL2_IMAGE INCLUDES ${P}/include/SDL2 LIBS SDL2_image)
trooper_web_target(PkgConfig::BULLET INCLUDES ${P}/include/bullet LIBS BulletDynamics BulletCollision LinearMath)
trooper_web_target(PkgConfig::FFMPEG INCLUDES ${P}/include LIBS avformat avcodec swscale swresample avutil)
trooper_web_target(PkgConfig::VORBISFILE INCLUDES ${P}/include LIBS vorbisfile vorbis ogg)
trooper_web_target(PkgConfig::STB INCLUDES ${P}/include/stb)
set(STB_INCLUDE_DIRS ${P}/include/stb)

# Assets are packed into the page's .data file at these virtual paths.
set(TROOPER_ASSETS_DIR /assets)
set(TROOPER_GEN_ASSETS_DIR /gen-assets)
set(TROOPER_WEB_GEN_ASSETS "${CMAKE_BINARY_DIR}/../gen-assets" CACHE PATH "Generated assets (the native synthesiser's sounds)")

set(TROOPER_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The font packed into the page (fonts-dejavu-core)")

# The page: our shell and start-up script, the assets packed beside the wasm.
function(trooper_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/platform/browser)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" OUTPUT_NAME trooper)
  target_link_options(${target} PRIVATE
    -O2 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -Wno-pthreads-mem-growth
    -sPTHREAD_POOL_SIZE=8 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=0
    # SDL's audio code needs two JS helpers a port would bring (a file: their names start with $).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"ENV\"]"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${TROOPER_WEB_GEN_ASSETS}@/gen-assets"
    # The interface font, where the desktop build finds it.
    "SHELL:--preload-file ${TROOPER_WEB_FONT}@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html $<TARGET_FILE_DIR:${target}>/index.html)
endfunction()
