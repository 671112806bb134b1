#!/usr/bin/env bash
# Fuzzes the seed text conversion against a plain second reading of its
# rules (tests/fuzz/seedtext_fuzz.cpp) with libFuzzer, AddressSanitizer and
# UBSan, for SECONDS (default 60), starting from tests/fuzz/seedtext-corpus.
# New inputs go to a temporary folder; a disagreement or crash is printed
# and saved as build/fuzz/crash-*, and the script fails.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
log=$corpus.log
trap 'rm -rf "$corpus" "$log"' EXIT
if ! build/fuzz/tests/fuzz/seedtext_fuzz -max_total_time="$seconds" -max_len=64 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/ \
  "$corpus" tests/fuzz/seedtext-corpus >"$log" 2>&1; then
  grep -v '^#[0-9]' "$log" | tail -40 >&2
  echo "the seed text fuzzer failed: see above and build/fuzz/crash-*" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log"
