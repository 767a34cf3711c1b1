#!/usr/bin/env bash
# Builds the release preset and runs the service's benchmarks three times (RUNS=N for another
# count); each run prints Google Benchmark's table, then its ratios, targets and load average.
# Arguments go to the program (--benchmark_filter=Logins, say).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target service_bench
for run in $(seq 1 "${RUNS:-3}"); do
  echo "== run $run of ${RUNS:-3}, $(date -u +%H:%M:%S) UTC"
  build/release/bench/service/service_bench "$@"
done
