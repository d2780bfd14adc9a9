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
# On first use the installer prints the administrator's account and password. Kept
# in memory only and shown last, after the build's output: the client's own messages
# would scroll it off the terminal within seconds.
FIRST_RUN=$(bash scripts/prepare-workdir.sh "$BUILD" "$WORK")
if [ -n "$FIRST_RUN" ]; then
  printf '\n%s\n\n' "$FIRST_RUN"
  if [ -t 0 ]; then
    read -r -p "Press Enter to start the client. " _ || true
  fi
  unset FIRST_RUN
fi
cd "$WORK"
exec "$ROOT/$BUILD/src/shell/Velkora"
