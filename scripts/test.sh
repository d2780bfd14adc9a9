#!/usr/bin/env bash
# Installs what is missing, builds the test build (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test inside a private network
# namespace. Extra arguments go to ctest (for example: -R link).
# VELKORA_TEST_DEBUG=1 makes the tests print the client's debug lines as well.
# After ctest's summary, each failed test function is listed with its FAIL! line
# and location, so the last screen of the run says what broke.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The tree is kept clang-format clean (.clang-format at the top): a misformatted
# file fails the run before anything is built.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' | while read -r f; do [ ! -f "$f" ] || echo "$f"; done)
else
  mapfile -t sources < <(find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
if [ ${#sources[@]} -gt 0 ] && ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo >&2
  echo "The files above are not formatted as .clang-format asks." >&2
  echo "Run: clang-format -i <file>  (or: git ls-files '*.cpp' '*.h' | xargs clang-format -i)" >&2
  exit 1
fi
# Headers are guarded by #ifndef NAME_H, as everywhere in the tree (CONTRIBUTING.md).
if [ ${#sources[@]} -gt 0 ] && pragma=$(grep -l '^#pragma once' "${sources[@]}"); then
  echo "$pragma" >&2
  echo "Use an #ifndef NAME_H guard in the headers above, not #pragma once (CONTRIBUTING.md)." >&2
  exit 1
fi
BUILD=${BUILD_DIR:-build-test}
# Over a hundred sanitizer programs: a full disk shows up as a linker error deep
# in the build, so say it first.
free_kb=$(df -Pk . | awk 'NR == 2 { print $4 }')
if [ -n "$free_kb" ] && [ "$free_kb" -lt 5242880 ]; then
  echo "Only $((free_kb / 1024)) MB free here; the test build needs about 3.3 GB." >&2
fi
debug=OFF
[ "${VELKORA_TEST_DEBUG:-0}" = 1 ] && debug=ON
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVELKORA_SANITIZE=ON -DVELKORA_TESTS=ON \
  -DVELKORA_TEST_DEBUG="$debug" >/dev/null
# The test programs the ctest arguments select (each test is named layer/program);
# none selected, or no arguments: everything is built.
targets=()
if [ $# -gt 0 ]; then
  mapfile -t targets < <(cd "$BUILD" && ctest -N "$@" 2>/dev/null |
    sed -n 's|^ *Test *#[0-9]*: *\(.*/\)\{0,1\}\([A-Za-z0-9_]*\)$|\2|p' | sort -u)
fi
if [ ${#targets[@]} -gt 0 ]; then
  echo "Building ${#targets[@]} selected test program(s): ${targets[*]}"
  cmake --build "$BUILD" -j"$(nproc)" --target "${targets[@]}"
else
  cmake --build "$BUILD" -j"$(nproc)"
fi
cd "$BUILD"
log=Testing/Temporary/LastTest.log
rm -f "$log"
status=0
../scripts/netns.sh ctest --output-on-failure -j"$(nproc)" "$@" || status=$?
if [ "$status" -ne 0 ] && [ -f "$log" ]; then
  echo
  echo "Failed test functions:"
  # ctest writes each test's whole output after "N/M Test: <name>"; Qt Test
  # reports a failed check as "FAIL!  : ..." followed by its "Loc: [file(line)]".
  # The lines between them (actual and expected values) are shown too.
  awk '
    /^[0-9]+\/[0-9]+ Test: / { test = $3; want = 0; next }
    /^FAIL!/ { print "[" test "] " $0; want = 8; next }
    want > 0 { print "    " $0; want = /Loc: / ? 0 : want - 1 }
  ' "$log"
fi
exit "$status"
