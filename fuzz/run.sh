#!/bin/bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 300), at most
# three at a time (one core each). Findings go to fuzz/build/findings/<target>/; the
# committed seeds of fuzz/corpus/<target>/ start each run and stay unchanged.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_BUILD:-$here/build}
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(discovery configreplies peripheral getwindows callscene scenenames
    archive walllayoutfile screenmodefile scenepollfile savednodetables inputgroups peripheralcsv videostreamrow)

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j3 --target "${targets[@]/#/fuzz_}"

run_one() {
    local t=$1
    local work=$build/work/$t findings=$build/findings/$t
    mkdir -p "$work" "$findings"
    local rc=0
    # Leaks are not checked: Qt's JSON parser loses a few bytes on some malformed
    # documents, outside our code.
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz_$t" -max_total_time="$seconds" -detect_leaks=0 -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$here/corpus/$t" >"$build/$t.log" 2>&1 || rc=$?
    local execs done
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || echo '?')
    done=$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$build/$t.log" || echo 'not finished')
    echo "$t: exit $rc, $execs executions, $done (log $build/$t.log)"
    return $rc
}

status=0
running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if [ $running -ge 3 ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
while [ $running -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
exit $status
