#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build, the
# sanitizer build (address + undefined), the benchmarks once, and each fuzz target
# for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/deps.sh"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Runs every test program of a build whole in one process, in shuffled order, twice over:
# no test may lean on what an earlier one left behind.
run_test_programs_whole() {
  local build=$1 failed=0
  mapfile -t programs < <(find "$build/tests" -name 'test_*' -type f -perm -u+x | sort)
  for program in "${programs[@]}"; do
    echo "-- $(basename "$program") whole, shuffled, twice"
    if ! (cd "$build" && TESSARINE_LIB="$build/lib" timeout 1800 "$program" \
          --gtest_shuffle --gtest_repeat=2 --gtest_brief=1); then
      echo "FAILED: $program run whole, shuffled, twice"
      failed=1
    fi
  done
  return $failed
}

echo "== normal build"
cmake -S "$root" -B "$root/build/normal" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build/normal" -j "$jobs"
ctest --test-dir "$root/build/normal" -j "$jobs" --output-on-failure --timeout 600
run_test_programs_whole "$root/build/normal"

echo "== sanitizer build"
cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARINE_SANITIZE=ON -DTESSARINE_BENCH=OFF
cmake --build "$root/build/sanitize" -j "$jobs"
ctest --test-dir "$root/build/sanitize" -j "$jobs" --output-on-failure --timeout 900
run_test_programs_whole "$root/build/sanitize"

bench="$root/build/normal/bench/tessarine_bench"
if [[ -x "$bench" ]]; then
  echo "== benchmarks (one short pass, each in its own process)"
  mapfile -t families < <(cd "$root/build/normal" && "$bench" --benchmark_list_tests | sed -E 's#/.*##' | sort -u)
  for family in "${families[@]}"; do
    (cd "$root/build/normal" && timeout 300 "$bench" --benchmark_min_time=0.01 \
      --benchmark_filter="^${family}(/|\$)" 2>&1 |
      grep -v -E '^(Run on|CPU Caches|  L[0-9]|Load Average|\*\*\*WARNING|Running |[0-9]{4}-[0-9]{2}-|QStandardPaths|-+$|Benchmark )')
  done
fi

echo "== fuzz targets"
cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTESSARINE_FUZZ=ON -DTESSARINE_FRONTEND=OFF -DTESSARINE_BENCH=OFF
cmake --build "$root/build/fuzz" -j "$jobs"
fuzz_seconds=${FUZZ_SECONDS:-30}
shopt -s nullglob
for target in "$root"/build/fuzz/fuzz/fuzz_*; do
  [[ -x "$target" ]] || continue
  name=$(basename "$target")
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [[ -d "$corpus" ]] && cp -r "$corpus/." "$work/"
  echo "-- $name for ${fuzz_seconds}s"
  (cd "$root/build/fuzz" && "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work") 2>&1 | tail -n 40
  rm -rf "$work"
done
echo "all tests passed"
