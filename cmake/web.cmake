# The libraries of the desktop build, for WebAssembly: what scripts/web-deps.sh built from
# Debian's source packages (Bullet, SDL2, found through their pkg-config files) and the header-only
# ones it linked into one include folder. Included in place of the desktop's find_package calls.
set(MERGESHOT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps.sh installed the WebAssembly libraries")
if(NOT EXISTS "${MERGESHOT_WEB_DEPS}/lib/pkgconfig/bullet.pc")
  message(FATAL_ERROR "No WebAssembly libraries in ${MERGESHOT_WEB_DEPS}: run scripts/web-deps.sh")
endif()

foreach(target glm::glm nlohmann_json::nlohmann_json fmt::fmt CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${MERGESHOT_WEB_DEPS}/include")
endforeach()
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

# The GL headers are the browser's GLES 3 ones (WebGL 2), under the name the renderer includes;
# stb comes from its include folder.
set(web_pc "${CMAKE_BINARY_DIR}/web-pkgconfig")
file(WRITE "${web_pc}/epoxy.pc"
     "Name: epoxy\nDescription: GLES 3 for WebGL 2\nVersion: 1\nCflags: -I${CMAKE_SOURCE_DIR}/src/platform/web/gles\n")
file(WRITE "${web_pc}/stb.pc" "Name: stb\nDescription: stb\nVersion: 1\nCflags: -I${MERGESHOT_WEB_DEPS}/include/stb\n")
# The toolchain searches its own sysroot only; the libraries' prefix is one more root.
list(APPEND CMAKE_FIND_ROOT_PATH "${MERGESHOT_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${MERGESHOT_WEB_DEPS}/lib/pkgconfig:${web_pc}")
set(ENV{PKG_CONFIG_PATH} "")

# Exceptions carry the game's errors for bad authored data, as on the desktop: as WebAssembly's own
# exceptions (every browser with WebGL 2 and a current engine has them), not a JavaScript wrapper
# round every call that may throw. Nothing in the game jumps with longjmp.
add_compile_options(-fwasm-exceptions)
# The toolchain's library has only <experimental/coroutine>; platform/coroutine.h covers that.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sSUPPORT_LONGJMP=0)
# A phone downloads every byte of the game before it draws: the game's own code is built for size,
# across its libraries at link time.
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto)
set(MERGESHOT_TESTS OFF CACHE BOOL "" FORCE)
set(MERGESHOT_BENCH OFF CACHE BOOL "" FORCE)
