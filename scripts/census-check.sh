#!/usr/bin/env bash
# Checks the census shipped in data/: one of its shards, chosen at random,
# counted again equals its file byte for byte, and all its shards merged
# equal data/census.csv. (The whole sample takes some 15 minutes on two
# cores; a shard, half a minute.)
#   scripts/census-check.sh [SHARD]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/release/cli/vorlune-cli
[ -x "$cli" ] || { cmake --preset release >/dev/null && cmake --build build/release --target vorlune-cli >/dev/null; }
shards=(data/census/sample-26-shard-*-of-32.csv)
[ ${#shards[@]} -eq 32 ] || { echo "data/census holds ${#shards[@]} shards, not 32" >&2; exit 1; }
shard=${1:-$((RANDOM % 32))}
file=$(printf 'data/census/sample-26-shard-%02d-of-32.csv' "$shard")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" census --quiet --sample 67108864 --shard "$shard/32" -o "$work/shard.csv"
cmp "$work/shard.csv" "$file" || { echo "shard $shard counted again differs from $file" >&2; exit 1; }
"$cli" census --merge "${shards[@]}" -o "$work/merged.csv"
cmp "$work/merged.csv" data/census.csv || { echo "the shards merged differ from data/census.csv" >&2; exit 1; }
echo "census: shard $shard/32 counted again equals its file; the 32 shards merged equal data/census.csv"
