#!/usr/bin/env bash
# Cooks the data's JSON files (every scene and every asset record, prefabs among them): the release
# brisal writes the result of each file's parse into data/cooked/, named by the file's digest, and
# removes the cooked files of texts that are gone. Run it after editing any JSON file under
# data/scenes or data/assets; a load reads a file edited since from its JSON as before, and the
# cooked-data test fails until the cooked files match the data again.
# DATA picks another data folder (default: data/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brisal
data="${DATA:-$PWD/data}"
./build/release/app/brisal --data "$data" --cook-data
