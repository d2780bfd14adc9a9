#!/usr/bin/env bash
# Refreshes one English catalogue from the given source folders: new source
# texts are added (to be filled in), texts gone from the sources are dropped.
# Usage: translations/lupdate.sh translations/en_CN_<branch>.ts src/kit [src/... ...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 TS_FILE SOURCE_DIR [SOURCE_DIR...]" >&2; exit 2; }
TS="$1"; shift
LUPDATE=/usr/lib/qt5/bin/lupdate
[ -x "$LUPDATE" ] || LUPDATE=lupdate
exec "$LUPDATE" "$@" -ts "$TS" -no-obsolete -locations none
