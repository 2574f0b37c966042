#!/bin/bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (every library instrumented) in ./build-fuzz and
# runs each for the given time over a copy of its seeds in fuzz/corpus.
#   fuzz/run.sh [seconds per target (default 60)] [target names...]
# New inputs that reach new code are kept in build-fuzz/corpus/<target>; a
# crashing input is saved as build-fuzz/crash-<target>-* and the run ends
# with status 1.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-60}"
shift || true
if ! command -v clang++ >/dev/null 2>&1; then
	echo "fuzz/run.sh needs clang (Debian: apt-get install clang); nothing was run." >&2
	exit 2
fi
BUILD="${VARNOOK_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	-DVARNOOK_SANITIZE=ON -DVARNOOK_FUZZ=ON >/dev/null
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
	for corpus in "$ROOT"/fuzz/corpus/*/; do
		TARGETS+=("$(basename "$corpus")")
	done
fi
cmake --build "$BUILD" -j"${VARNOOK_FUZZ_JOBS:-6}" --target "${TARGETS[@]/#/fuzz_}"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitizers/lsan.supp:print_suppressions=0"
failed=0
for target in "${TARGETS[@]}"; do
	corpus="$BUILD/corpus/$target"
	mkdir -p "$corpus"
	cp -n "$ROOT/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
	echo "== $target: $SECONDS_EACH s"
	if ! "$BUILD/bin/fuzz_$target" -max_total_time="$SECONDS_EACH" -max_len=65536 \
		-artifact_prefix="$BUILD/crash-$target-" -print_final_stats=1 "$corpus" \
		2>"$BUILD/fuzz-$target.log"; then
		echo "   FAILED: see $BUILD/fuzz-$target.log" >&2
		failed=1
	fi
	grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$BUILD/fuzz-$target.log" | sed 's/^/   /'
done
exit $failed
