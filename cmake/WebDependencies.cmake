# The browser build's libraries, built by tools/web-deps.sh into FS_WEB_DEPS, under the names the
# desktop build finds them by, so the libraries above need no second spelling.
if(NOT FS_WEB_DEPS OR NOT EXISTS "${FS_WEB_DEPS}/.complete")
  message(FATAL_ERROR "FS_WEB_DEPS must name the folder tools/web-deps.sh printed")
endif()

function(fs_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

fs_web_library(PkgConfig::SDL2 "${FS_WEB_DEPS}/include/SDL2;${FS_WEB_DEPS}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${FS_WEB_DEPS}/lib/libSDL2.a")
# SDL's Web Audio code calls these from Emscripten's library, which leaves them out unless asked.
# Their names start with '$', which no build tool passes through a command line unharmed.
set(FS_SDL_LIBRARY_FUNCS ${PROJECT_BINARY_DIR}/sdl-library-funcs.json)
file(WRITE ${FS_SDL_LIBRARY_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(PkgConfig::SDL2 INTERFACE "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${FS_SDL_LIBRARY_FUNCS}")
fs_web_library(PkgConfig::SDL2_TTF "${FS_WEB_DEPS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE "${FS_WEB_DEPS}/lib/libSDL2_ttf.a"
                                                    "${FS_WEB_DEPS}/lib/libfreetype.a" PkgConfig::SDL2)
fs_web_library(PkgConfig::SDL2_IMAGE "${FS_WEB_DEPS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2_IMAGE INTERFACE "${FS_WEB_DEPS}/lib/libSDL2_image.a" PkgConfig::SDL2)
fs_web_library(PkgConfig::PUGIXML "${FS_WEB_DEPS}/include")
target_link_libraries(PkgConfig::PUGIXML INTERFACE "${FS_WEB_DEPS}/lib/libpugixml.a")

# Boost.JSON compiled from its headers; the folder holds Debian's boost/ headers alone.
add_library(boost_json_headers STATIC ${PROJECT_SOURCE_DIR}/cmake/boost_json.cpp)
target_include_directories(boost_json_headers SYSTEM PUBLIC "${FS_WEB_DEPS}/boost-include")
target_compile_definitions(boost_json_headers PUBLIC BOOST_JSON_NO_LIB BOOST_ALL_NO_LIB)
add_library(Boost::json ALIAS boost_json_headers)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
