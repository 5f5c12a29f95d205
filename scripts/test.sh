#!/usr/bin/env bash
# Sets up, builds and runs every test. PRESET selects the build (dev by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
preset="${PRESET:-dev}"
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
