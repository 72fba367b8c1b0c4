#!/usr/bin/env bash
# Checks that the game's folders depend on each other one way only. Each folder under src/ may
# include its own headers and those of the folders below it, never those of a folder on its own
# level or above. The order, lowest first (folders on one line are siblings that stay apart):
#
#   platform
#   foundation
#   board
#   flow
#   player  screens  levelgen
#   feedback  analytics
#   autoplay
#   app
#
# rig stands beside the game: it needs only foundation (and the engine). Files directly in src/
# gather every folder's types and count as app. Only the window backends, platform/sdl and
# platform/web, include SDL or GL headers (epoxy's among them), and only the engine includes Bullet.
# An `internal/` folder of the engine holds what the engine alone uses (the Bullet world and its
# conversions, the mixer and its queue): no game folder includes a header from one.
#
# Usage: scripts/check-layers.sh [SRC_DIR]   (default: the tree's own src/)
#        scripts/check-layers.sh --self-test (runs the check on small trees built to pass and fail)
# Prints one line per offending include and exits 1 if there is any.
set -euo pipefail

# Folder → level. A folder may include a folder of a lower level only.
declare -A level=(
  [platform]=0 [foundation]=1 [board]=2 [flow]=3 [player]=4 [screens]=4 [levelgen]=4
  [feedback]=5 [analytics]=5 [autoplay]=6 [app]=7
)
# Folders outside the ladder, with the folders each may include.
declare -A allowed=([rig]="platform foundation")

# May code in folder $1 include a header of folder $2?
may_include() {
  local from=$1 to=$2
  [[ $from == "$to" ]] && return 0
  # The app gathers everything, the folders beside the ladder included.
  [[ $from == app && -n ${allowed[$to]+set} ]] && return 0
  if [[ -n ${allowed[$from]+set} ]]; then
    [[ " ${allowed[$from]} " == *" $to "* ]]
    return
  fi
  [[ -n ${level[$to]+set} && -n ${level[$from]+set} ]] || return 1
  ((level[$to] < level[$from]))
}

check_tree() {
  local src=$1 failures=0 file rel from line target
  [[ -d $src ]] || { echo "check-layers: no such folder: $src" >&2; return 2; }
  while IFS= read -r -d '' file; do
    rel=${file#"$src"/}
    if [[ $rel == */* ]]; then from=${rel%%/*}; else from=app; fi
    while IFS=: read -r line target; do
      # target is the include's text: "folder/header.h" or <header>
      if [[ $target =~ ^\"([A-Za-z0-9_]+)/ ]]; then
        local to=${BASH_REMATCH[1]}
        # Only the game's own folders are judged; "nlohmann/..." and friends are libraries.
        [[ -n ${level[$to]+set} || -n ${allowed[$to]+set} ]] || continue
        if ! may_include "$from" "$to"; then
          echo "$rel:$line: $from may not include $to (${target})"
          failures=$((failures + 1))
        fi
      fi
      if [[ $target =~ ^[\<\"](SDL|GL/|GLES|glad|KHR/|epoxy/) && $rel != platform/sdl/* && $rel != platform/web/* ]]; then
        echo "$rel:$line: only platform/sdl and platform/web include SDL or GL headers (${target})"
        failures=$((failures + 1))
      fi
      if [[ $from != platform ]]; then
        if [[ $target =~ ^[\<\"](bullet/|btBulletDynamicsCommon|btBulletCollisionCommon|BulletCollision/|BulletDynamics/|LinearMath/) ]]; then
          echo "$rel:$line: only the engine includes Bullet headers (${target})"
          failures=$((failures + 1))
        fi
        if [[ $target =~ ^\"platform/(.*/)?internal/ ]]; then
          echo "$rel:$line: $from may not include the engine's internal headers (${target})"
          failures=$((failures + 1))
        fi
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" |
      sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1:\2/')
  done < <(find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print0 | sort -z)
  if ((failures > 0)); then
    echo "check-layers: $failures include(s) against the layer order" >&2
    return 1
  fi
  return 0
}

self_test() {
  local tmp status=0
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' RETURN
  put() { mkdir -p "$(dirname "$tmp/$1/$2")"; printf '%s\n' "$3" >"$tmp/$1/$2"; }
  # expect NAME STATUS: the tree $tmp/NAME must give STATUS.
  expect() {
    local got=0
    check_tree "$tmp/$1" >/dev/null 2>&1 || got=$?
    if ((got != $2)); then
      echo "self-test: tree '$1' gave $got, expected $2" >&2
      status=1
    fi
  }
  put good board/spawner.cpp '#include "foundation/manager.h"
#include "platform/event.h"
#include <nlohmann/json.hpp>
#include "board/ball.h"'
  put good app/main.cpp '#include "autoplay/autoplay.h"'
  put good rig/ik.cpp '#include "foundation/manager.h"'
  put good platform/sdl/window.cpp '#include <SDL2/SDL.h>'
  put good platform/web/gl.h '#include <GLES3/gl3.h>'
  put good game_types.cpp '#include "screens/register_screen_types.h"
#include "rig/register_rig_types.h"'
  expect good 0
  put up board/spawner.cpp '#include "flow/level_manager_base.h"'
  expect up 1
  put sibling player/player.cpp '  #  include "screens/main_menu_ui.h"'
  expect sibling 1
  put rig rig/ik.cpp '#include "board/ball.h"'
  expect rig 1
  put intorig board/ball.cpp '#include "rig/ik.h"'
  expect intorig 1
  put engine platform/scene.cpp '#include "foundation/manager.h"'
  expect engine 1
  put gl board/ball.cpp '#include <GL/gl.h>'
  expect gl 1
  put epoxy screens/hud.cpp '#include <epoxy/gl.h>'
  expect epoxy 1
  put sdl app/main.cpp '#include <SDL.h>'
  expect sdl 1
  put bullet board/ball.cpp '#include <bullet/btBulletDynamicsCommon.h>'
  expect bullet 1
  put bulletbare flow/level.cpp '#include <btBulletDynamicsCommon.h>'
  expect bulletbare 1
  put internal board/ball.cpp '#include "platform/physics/internal/bullet_world.h"'
  expect internal 1
  put internaltop app/game.cpp '#include "platform/internal/data_folder_lock.h"'
  expect internaltop 1
  put engineinternal platform/physics/rigidbody.cpp '#include "platform/physics/internal/bullet_world.h"
#include <bullet/btBulletDynamicsCommon.h>'
  expect engineinternal 0
  put missing .keep ''
  expect nowhere 2
  ((status == 0)) && echo "check-layers self-test passed"
  return $status
}

case "${1:-}" in
  --self-test) self_test ;;
  "") check_tree "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src" ;;
  *) check_tree "$1" ;;
esac
