#!/usr/bin/env bash
# Fuzzes with libFuzzer, AddressSanitizer and UBSan, for SECONDS (default 60)
# each:
#  - the seed text conversion against a plain second reading of its rules
#    (tests/fuzz/seedtext_fuzz.cpp), from tests/fuzz/seedtext-corpus;
#  - the sketch reader on hostile PNG, BMP and PPM files
#    (tests/fuzz/sketch_fuzz.cpp), from tests/fuzz/sketch-corpus: the
#    project's own pictures and sketches and the layouts editors write;
#  - the seed-list reader on hostile lists (tests/fuzz/seedlist_fuzz.cpp),
#    from tests/fuzz/seedlist-corpus: plain lists, the tool's CSV and JSON;
#  - the checkpoint parser (tests/fuzz/checkpoint_fuzz.cpp), from
#    tests/fuzz/checkpoint-corpus: checkpoints of ranges, shards, lists and
#    searches for the nearest, which must format back to themselves;
#  - the census reader (tests/fuzz/census_fuzz.cpp), from
#    tests/fuzz/census-corpus: censuses of a sample's shard, a range, a
#    shard, a list, one cut short and one of version 1 (refused): shares stay in
#    0 ... 1 and what it accepts formats back to the same counts;
#  - the conditions of find --where (tests/fuzz/where_fuzz.cpp), from
#    tests/fuzz/where-corpus: each is refused at a column of its own or
#    reads back from its one text as itself;
#  - the text of a search (tests/fuzz/searchtext_fuzz.cpp), from
#    tests/fuzz/searchtext-corpus: refused, or a search whose one text
#    reads back as itself;
#  - what find --by ranks by, scores too (tests/fuzz/ranking_fuzz.cpp), from
#    tests/fuzz/ranking-corpus: refused, or a ranking whose one text reads
#    back as itself.
# New inputs go to a temporary folder; a disagreement or crash is printed
# and saved as build/fuzz/crash-*, and the script fails.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh tool fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fuzz() {  # NAME MAX-LEN
  local name=$1 max_len=$2 log="$work/$1.log"
  mkdir -p "$work/$name"
  echo "== $name, $seconds s"
  if ! "build/fuzz/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=10 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/ "$work/$name" "tests/fuzz/$name-corpus" \
    >"$log" 2>&1; then
    grep -v '^#[0-9]' "$log" | tail -40 >&2
    echo "the $name fuzzer failed: see above and build/fuzz/crash-*" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log"
}
fuzz seedtext 64
fuzz sketch 65536
fuzz seedlist 4096
fuzz checkpoint 4096
fuzz census 131072
fuzz where 4096
fuzz searchtext 8192
fuzz ranking 2048
