# Turns the window backend's GLSL sources into one header of string constants, so the shaders are
# part of the program (no file is read at run time, which a web page could not do) while they are
# edited as .glsl files. Run as a script:
#   cmake -DOUTPUT=header.h -DSHADER_DIR=dir -DSHADERS="a.vert.glsl;b.frag.glsl" -P embed_shaders.cmake
# A source may take in a shared piece with a line `#include "piece.glsl"` (one level deep); the
# line is replaced by the piece's text. Each stage's source (`*.vert.glsl`, `*.frag.glsl`) becomes a
# constant, `lit_mesh.frag.glsl` `kLitMeshFrag`; a piece becomes none of its own.
cmake_minimum_required(VERSION 3.20)

function(read_shader path out)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "embed_shaders: no shader ${path}")
  endif()
  file(READ "${path}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(header "// Made by cmake/embed_shaders.cmake from src/platform/sdl/shaders/: edit those, not this.\n")
string(APPEND header "#pragma once\n\nnamespace engine::shaders {\n")
foreach(shader IN LISTS SHADERS)
  if(NOT shader MATCHES "\\.(vert|frag)\\.glsl$")
    continue()
  endif()
  read_shader("${SHADER_DIR}/${shader}" text)
  # Take in the shared pieces.
  string(REGEX MATCHALL "#include \"[A-Za-z0-9_.]+\"" includes "${text}")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "#include \"([A-Za-z0-9_.]+)\"" "\\1" piece "${line}")
    read_shader("${SHADER_DIR}/${piece}" pieceText)
    string(REPLACE "${line}\n" "${pieceText}" text "${text}")
  endforeach()
  if(text MATCHES "#include")
    message(FATAL_ERROR "embed_shaders: ${shader} keeps an #include that is not a line of its own, or a piece includes another")
  endif()
  if(text MATCHES "\\)glsl\"")
    message(FATAL_ERROR "embed_shaders: ${shader} holds the closing mark )glsl\"")
  endif()
  # lit_mesh.frag.glsl -> kLitMeshFrag
  string(REGEX REPLACE "\\.glsl$" "" stem "${shader}")
  string(REGEX REPLACE "[._]" ";" words "${stem}")
  set(name "k")
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND name "${first}${rest}")
  endforeach()
  string(APPEND header "inline constexpr const char* ${name} = R\"glsl(${text})glsl\";\n")
endforeach()
string(APPEND header "}  // namespace engine::shaders\n")

# Rewritten only when it changes, so an unchanged shader rebuilds nothing.
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
