#!/usr/bin/env bash
# Builds the document reader fuzzer (clang, ASan+UBSan) in its own build folder and
# runs it for about two minutes from the seed corpus. Exits non-zero on any crash,
# leak, sanitizer report, timeout or single allocation over 64 MB.
# Usage: bash fuzz/run.sh [seconds]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-120}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANA_BUILD_FUZZERS=ON -DKORVANA_SANITIZER=address \
    -DKORVANA_BUILD_TESTS=OFF -DKORVANA_BUILD_BENCHMARKS=OFF
ninja -C "$build" korvana_document_fuzzer

# The fuzzer adds what it finds to the first folder: keep the seeds in the tree clean.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$build/fuzz-artifacts"
log="$build/fuzz-artifacts/last-run.log"

status=0
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/fuzz/korvana_document_fuzzer" \
    -max_total_time="$seconds" -malloc_limit_mb=64 -rss_limit_mb=2048 -timeout=30 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" \
    "$work/corpus" "$root/fuzz/corpus" >"$log" 2>&1 || status=$?

tail -n 25 "$log"
if [ "$status" -ne 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: " "$log"; then
    echo "fuzz/run.sh: the document reader fuzzer found a problem (exit $status); see $log" >&2
    exit 1
fi
echo "fuzz/run.sh: no findings"
