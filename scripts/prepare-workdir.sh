#!/usr/bin/env bash
# Prepares a working folder for the client: the style assets always, the
# installation files only when they are missing.
# Usage: scripts/prepare-workdir.sh BUILD_DIR WORK_DIR
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$1"; WORK="$2"
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
mkdir -p "$WORK/config"
if [ -d "$ROOT/style" ]; then
  rm -rf "$WORK/style"
  cp -r "$ROOT/style" "$WORK/style"
fi
if [ -x "$BUILD/tools/installer/velkora-install" ] && [ ! -f "$WORK/config/User_Config.dat" ]; then
  (cd "$WORK" && "$BUILD/tools/installer/velkora-install")
fi
