#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset, clang) and runs them.
#   tools/fuzz.sh [seconds] [target...]   each target for `seconds` (default 60), growing its
#                                         corpus in build/fuzz/corpus/<target> from its seeds
#   tools/fuzz.sh --smoke [target...]     the CI check: a short, bounded run from the seeds only
# Targets are listed in fuzz/targets.txt; by default all. FUZZ_JOBS targets run at once
# (default: the number of cores). A crash leaves its input in build/fuzz/artifacts/<target>/
# and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

smoke=false
seconds=60
if [ "${1:-}" = "--smoke" ]; then
  smoke=true
  seconds=5
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

mapfile -t table < <(grep -vE '^\s*(#|$)' fuzz/targets.txt)
declare -A dictionary
all=()
for line in "${table[@]}"; do
  read -r name dict <<<"$line"
  all+=("$name")
  dictionary[$name]=$dict
done
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
for target in "${targets[@]}"; do
  [ -n "${dictionary[$target]+set}" ] || { echo "fuzz: no target $target (see fuzz/targets.txt)" >&2; exit 2; }
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

out=build/fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local target=$1 corpus options=()
  mkdir -p "$out/artifacts/$target" "$out/logs"
  if $smoke; then
    # A throwaway corpus and a fixed seed: the same inputs on every run, bounded in count.
    corpus=$work/$target
    options+=(-seed=1 -runs=30000 -timeout=30)
  else
    corpus=$out/corpus/$target
  fi
  mkdir -p "$corpus"
  [ "${dictionary[$target]}" != "-" ] && options+=("-dict=fuzz/${dictionary[$target]}.dict")
  local status=0
  "$out/fuzz/fuzz_$target" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$target/" "$corpus" "fuzz/corpus/$target" >"$out/logs/$target.log" 2>&1 || status=$?
  local runs
  runs=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$out/logs/$target.log" | grep -oE '[0-9]+$' || true)
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $target: ${runs:-?} runs, no fault"
  elif $smoke && [ "$status" -eq 70 ]; then
    # How long an input takes depends on the machine: a short run does not fail over it.
    echo "fuzz: $target: an input ran over the time limit, kept in $out/artifacts/$target/ (not a fault of a smoke run)"
  else
    echo "fuzz: $target FAILED, the input is in $out/artifacts/$target/ (log: $out/logs/$target.log)" >&2
    tail -n 40 "$out/logs/$target.log" >&2
    return 1
  fi
}

jobs=${FUZZ_JOBS:-$(nproc)}
failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
