# What the program is built from, room by room. Both the native build (CMakeLists.txt) and the
# browser build (web/CMakeLists.txt) include this file, so they build one and the same core. A
# source belongs to a target by the folder it sits in; the few that sit apart are named below.

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH QUIVENTA_ROOT)

# quiventa_folder_sources(<variable> <folder>...): the C++ sources directly in each folder.
function(quiventa_folder_sources variable)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${QUIVENTA_ROOT}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# The game without a window: the emulated PC and its kit, recordings and their backends, the
# runtime and headless backend, the speaker's synthesis, frames and their scaling, the image
# library, the game, its screens and its sounds.
quiventa_folder_sources(QUIVENTA_CORE_SOURCES src/platform src/platform/pc src/platform/recording
  src/platform/audio src/platform/video src/library src/rules src/game src/screens src/sound)
# Reading and writing the files a user names: the bottom layer of the programs and the tools.
quiventa_folder_sources(QUIVENTA_FILES_SOURCES src/files)
# Writing PNG files needs stb, which the game itself does without: a library of its own.
set(QUIVENTA_PNG_SOURCES ${QUIVENTA_ROOT}/src/platform/video/png_file.cpp
                         ${QUIVENTA_ROOT}/src/platform/video/screenshot.cpp)
list(REMOVE_ITEM QUIVENTA_CORE_SOURCES ${QUIVENTA_PNG_SOURCES})

# The backends with a person in front of them, each in its own folder.
quiventa_folder_sources(QUIVENTA_SDL_SOURCES src/platform/sdl)
quiventa_folder_sources(QUIVENTA_WEB_SOURCES src/platform/web)
# The browser's key table is plain C++: the native tests check it too.
set(QUIVENTA_DOM_KEY_SOURCES ${QUIVENTA_ROOT}/src/platform/web/dom_key.cpp)

# Starting the game: its command line and its recordings on disk.
quiventa_folder_sources(QUIVENTA_LAUNCH_SOURCES src/launch)

# The headless harness: recorded replays and the bot.
quiventa_folder_sources(QUIVENTA_BOT_SOURCES src/bot)

# stb's PNG writer and reader (Debian's libstb-dev), a header of the machine that builds. The
# browser build compiles it for itself; emscripten's platform knows only its own system root, so
# there the build machine's standard prefixes, which the native build searches, are added.
function(quiventa_find_stb)
  if(EMSCRIPTEN)
    list(APPEND CMAKE_SYSTEM_PREFIX_PATH /usr/local /usr)
  endif()
  find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb NO_CMAKE_FIND_ROOT_PATH)
  if(NOT STB_INCLUDE_DIR)
    message(FATAL_ERROR "stb_image_write.h was not found: install libstb-dev")
  endif()
endfunction()
quiventa_find_stb()

add_library(quiventa_files STATIC ${QUIVENTA_FILES_SOURCES})
target_include_directories(quiventa_files PUBLIC ${QUIVENTA_ROOT}/src)

add_library(quiventa_core STATIC ${QUIVENTA_CORE_SOURCES})
target_include_directories(quiventa_core PUBLIC ${QUIVENTA_ROOT}/src)
target_link_libraries(quiventa_core PUBLIC quiventa_files)

add_library(quiventa_png STATIC ${QUIVENTA_PNG_SOURCES})
target_include_directories(quiventa_png SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(quiventa_png PUBLIC quiventa_core)
