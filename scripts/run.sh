#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELITH_TESTS=OFF -DMORVELITH_BENCH=OFF >/dev/null
cmake --build build --target morvelith
exec ./build/morvelith "$@"
