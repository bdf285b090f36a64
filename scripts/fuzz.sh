#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while on its seed corpus:
#   fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; seconds=$2
"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_SANITIZE=ON -DVT_FUZZ=ON -DVT_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
shopt -s nullglob
for target in "$dir"/fuzz/vt_fuzz_*; do
  name=${target##*/vt_fuzz_}
  corpus=$dir/corpus/$name
  mkdir -p "$corpus"
  seeds=("$root/fuzz/corpus/$name")
  [[ -d ${seeds[0]} ]] || seeds=()
  echo "fuzzing $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    "$corpus" "${seeds[@]}" >"$dir/fuzz-$name.log" 2>&1 || { tail -n 50 "$dir/fuzz-$name.log"; exit 1; }
done
