#!/usr/bin/env bash
# Builds the fuzzers (clang, ASan+UBSan, no recovery: undefined behaviour stops
# the run) in their own build folder and runs each for a bounded time from its
# seed corpus, two at a time:
#   document   the .kvn document reader
#   frame      the frame parser, as the live source and as recordings call it
#   live       the live source's handling of a sequence of service messages
#   recording  recording files, whole and packed
#   settings   the settings file reader and the ranges of the preferences
#   instance   the instance channel's reading of a request, in pieces of any size
# Exits non-zero on any crash, leak, sanitizer report, timeout or single
# allocation over 64 MB in any of them.
# Usage: bash fuzz/run.sh [seconds per target] [target...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
# Six targets, two at a time: 66 s each keeps CI's fuzzing at about 200 s.
seconds="${1:-66}"
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
    targets=(document frame live recording settings instance)
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANA_BUILD_FUZZERS=ON -DKORVANA_SANITIZER=address \
    -DKORVANA_BUILD_TESTS=OFF -DKORVANA_BUILD_BENCHMARKS=OFF
fuzzers=()
for name in "${targets[@]}"; do
    fuzzers+=("korvana_${name}_fuzzer")
done
ninja -C "$build" "${fuzzers[@]}"

# The fuzzers add what they find to the first folder: keep the seeds in the tree clean.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-artifacts"

run_one() {
    local name="$1"
    local log="$build/fuzz-artifacts/$name-last-run.log"
    mkdir -p "$work/$name"
    local status=0
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$build/fuzz/korvana_${name}_fuzzer" \
        -max_total_time="$seconds" -malloc_limit_mb=64 -rss_limit_mb=2048 -timeout=30 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
        "$work/$name" "$root/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] ||
        grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: " "$log"; then
        echo "fuzz/run.sh: the $name fuzzer found a problem (exit $status); see $log" >&2
        return 1
    fi
    echo "fuzz/run.sh: $name: $(grep -m1 -oE 'stat::number_of_executed_units: [0-9]+' "$log" |
        grep -oE '[0-9]+') inputs, no findings"
}

# Two at a time: the machines this runs on have two cores.
failed=0
pids=()
for name in "${targets[@]}"; do
    run_one "$name" &
    pids+=("$!")
    if [ "${#pids[@]}" -eq 2 ]; then
        wait "${pids[0]}" || failed=1
        wait "${pids[1]}" || failed=1
        pids=()
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done

for name in "${targets[@]}"; do
    echo "--- $name"
    grep -E "^(Done|stat::)" "$build/fuzz-artifacts/$name-last-run.log" ||
        tail -n 20 "$build/fuzz-artifacts/$name-last-run.log"
done
if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "fuzz/run.sh: no findings"
