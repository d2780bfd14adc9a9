#!/usr/bin/env bash
# Prepares a working folder for the client: the style assets always, the
# installation files only when they are missing. The installer writes the
# account key "account.key" (beside config/, owner-only) and
# "config/User_Config.dat" with one administrator whose password it prints once.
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
if [ ! -f "$WORK/config/User_Config.dat" ]; then
  INSTALLER="$BUILD/tools/installer/velkora-install"
  if [ ! -x "$INSTALLER" ]; then
    echo "prepare-workdir: $INSTALLER is missing: build it first" >&2
    exit 1
  fi
  (cd "$WORK" && "$INSTALLER")
elif [ ! -s "$WORK/account.key" ]; then
  echo "prepare-workdir: $WORK/account.key is missing: no login will succeed." >&2
  echo "  Put the key back, or remove $WORK/config/User_Config.dat to make a new administrator." >&2
fi
