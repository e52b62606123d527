#!/usr/bin/env bash
# Installs what is missing, then runs every check CI runs, each build in its own folder:
#   format   the C and C++ sources are as clang-format leaves them (tools/format.sh fixes them)
#   tidy     clang-tidy finds nothing under src/ (.clang-tidy)
#   release  an optimised build, warnings as errors, and every test (build-release/)
#   perf     the performance gate on that build: late-game logic, offscreen frame and headless
#            speed against yardsticks of the same run (tools/perf-gate.sh)
#   tsan     the thread sanitizer build and the tests labelled threads (build-tsan/)
#   asan     address and undefined-behaviour sanitizers, warnings as errors, every test
#            (build-test/)
#   package  the Debian package (tools/package.sh, build-package/): its files, its dependencies
#            and lintian (tests/install/debian_package.sh)
# Arguments name the steps to run (default: all). A failed step does not stop the next ones; the
# exit status is non-zero when any failed. EGGFARM_JOBS caps the parallel jobs (default: nproc).
set -uo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh || exit 1
jobs=${EGGFARM_JOBS:-$(nproc)}

configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DEGGFARM_WERROR=ON -DEGGFARM_TESTS=ON "$@" >/dev/null
}

build() { cmake --build "$1" -j "$jobs"; }

run_tests() {
    local dir=$1
    shift
    (cd "$dir" && "$@" ctest --output-on-failure --no-tests=error --timeout 600 -j "$jobs" ${labels:+-L "$labels"})
}

step_format() { tools/format.sh --check; }

step_tidy() {
    configure build-test -DCMAKE_BUILD_TYPE=Debug -DEGGFARM_SANITIZE=ON -DEGGFARM_BENCH=OFF &&
        run-clang-tidy -p build-test -j "$jobs" -quiet '/src/' >build-test/clang-tidy.log 2>&1
    local rc=$?
    [ $rc -eq 0 ] || grep -E ': (warning|error):' build-test/clang-tidy.log | sort -u >&2
    return $rc
}

step_release() {
    configure build-release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEGGFARM_BENCH=ON &&
        build build-release && run_tests build-release
}

step_perf() {
    [ -x build-release/eggfarm_bench ] || step_release || return 1
    tools/perf-gate.sh --build build-release
}

# setarch -R: the thread sanitizer cannot map its shadow memory on some kernels' address layouts.
step_tsan() {
    configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEGGFARM_TSAN=ON -DEGGFARM_BENCH=OFF &&
        build build-tsan &&
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" labels=threads \
            run_tests build-tsan setarch "$(uname -m)" -R
}

step_asan() {
    configure build-test -DCMAKE_BUILD_TYPE=Debug -DEGGFARM_SANITIZE=ON -DEGGFARM_BENCH=OFF &&
        build build-test && run_tests build-test
}

step_package() {
    local deb
    deb=$(tools/package.sh build-package) && tests/install/debian_package.sh "$deb"
}

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(format tidy release perf tsan asan package)
failed=()
# Each step's output is kept so that a failure's cause is repeated where a log's tail shows it.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
for s in "${steps[@]}"; do
    if ! declare -F "step_$s" >/dev/null; then
        echo "test.sh: no step '$s' (format tidy release perf tsan asan package)" >&2
        exit 2
    fi
    echo "== $s"
    start=$SECONDS
    if "step_$s" 2>&1 | tee "$logs/$s.log"; [ "${PIPESTATUS[0]}" -eq 0 ]; then
        echo "== $s: ok ($((SECONDS - start)) s)"
    else
        echo "== $s: FAILED ($((SECONDS - start)) s)"
        failed+=("$s")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    for s in "${failed[@]}"; do
        echo "== the end of the failed step $s:"
        tail -n 15 "$logs/$s.log"
    done
    echo "test.sh: failed steps: ${failed[*]}"
    exit 1
fi
echo "test.sh: every step passed: ${steps[*]}"
