#!/usr/bin/env bash
# Bakes the navigation mesh of every scene in the build list: each scene is loaded alone by the
# release brisal, as a first load of it does, and the mesh it builds is written beside the scene
# (data/scenes/NAME.navmesh). Run it after changing a scene's walkable geometry, its obstacles or
# the navigation build; the navigation tests fail until the bakes match the scenes again.
# DATA picks another data folder (default: data/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brisal
data="${DATA:-$PWD/data}"
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
# The build list's entries are its quoted ".json" paths, one scene each.
grep -o '"[^"]*\.json"' "$data/build.json" | tr -d '"' | while IFS= read -r scene; do
  rm -rf "${saves:?}"/* # every scene starts from no saves, as its bake test does
  ./build/release/app/brisal --data "$data" --save-dir "$saves" --log-level warning \
    --bake-navmesh "$scene" >/dev/null
  if [ -f "$data/${scene%.json}.navmesh" ]; then
    echo "baked $data/${scene%.json}.navmesh"
  fi
done
