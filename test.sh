#!/bin/bash
# Builds Varnook (installing what is missing) and runs every test.
#   ./test.sh [ctest arguments]              the normal build in ./build
#   ./test.sh --sanitize [ctest arguments]   a build with AddressSanitizer and
#       UndefinedBehaviorSanitizer in ./build-sanitize (with clang when it is
#       installed): any bad access, leak or undefined behaviour fails the test
set -e
ROOT="$(cd "$(dirname "$0")" && pwd)"
VARNOOK_CMAKE_ARGS=()
if [ "$1" = "--sanitize" ]; then
	shift
	export VARNOOK_BUILD_DIR="${VARNOOK_BUILD_DIR:-$ROOT/build-sanitize}"
	VARNOOK_CMAKE_ARGS=(-DVARNOOK_SANITIZE=ON)
	if command -v clang++ >/dev/null 2>&1; then
		VARNOOK_CMAKE_ARGS+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
	fi
	export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"
	export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
	# Leaks inside system libraries that keep their caches until the end.
	export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitizers/lsan.supp:print_suppressions=0"
fi
source "$ROOT/scripts/setup.sh"
cd "${VARNOOK_BUILD_DIR:-$ROOT/build}"
ctest --output-on-failure -j"$(nproc)" "$@"
