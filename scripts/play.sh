#!/usr/bin/env bash
# Sets up, builds and plays the game headless. Extra arguments go to brisal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brisal
exec ./build/release/app/brisal "$@"
