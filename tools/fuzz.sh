#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for a bounded time on its
# corpus in tests/fuzz/corpus/ (the scene loader also on the game's scenes; new finds go to a
# temporary folder, not into the repository).
# Usage: tools/fuzz.sh [SECONDS_EACH]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

bash tools/deps.sh build fuzz
cmake -S . -B build-fuzz -DESCAPE_FUZZ=ON -DESCAPE_DESKTOP=OFF -DESCAPE_BENCHMARKS=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "${ESCAPE_JOBS:-$(nproc)}"

finds=$(mktemp -d)
trap 'rm -rf "$finds"' EXIT
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Seeds kept elsewhere in the repository: the game's own scenes.
declare -A seeds=([scene_loader]=content/scenes [save_reader]= [console_line]=)
for target in scene_loader save_reader console_line; do
  echo "== fuzz $target for ${seconds}s"
  mkdir -p "$finds/$target"
  log=build-fuzz/$target.log
  # One process: a crash stops the run, with the input that caused it saved under build-fuzz/.
  status=0
  ./build-fuzz/tests/fuzz/${target}_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=262144 -print_final_stats=1 -artifact_prefix="build-fuzz/$target-" \
      "$finds/$target" "tests/fuzz/corpus/$target" ${seeds[$target]} > "$log" 2>&1 || status=$?
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|DONE" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz: $target failed (log and input under build-fuzz/)"
    exit 1
  fi
done
echo "== fuzzing found nothing"
