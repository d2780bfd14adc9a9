#!/usr/bin/env bash
# Installs what is missing, builds the release build, prepares a working folder
# (style assets and, on first use, the account file and key) and starts the client there.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
WORK=${VELKORA_WORKDIR:-$ROOT/run}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELKORA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
bash scripts/prepare-workdir.sh "$BUILD" "$WORK"
cd "$WORK"
exec "$ROOT/$BUILD/src/shell/Velkora"
