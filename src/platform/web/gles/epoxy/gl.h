#pragma once
// In the browser the renderer's GL is WebGL 2, which is OpenGL ES 3.0: the same calls the desktop
// reaches through epoxy, from emscripten's GLES 3 header.
#include <GLES3/gl3.h>
