#!/usr/bin/env bash
# The README's table of world records, from the census in use (the one of
# all 2^32 worlds where data/ holds it): for each measure the three worlds
# with the most and the three with the fewest, with their values, and the
# pictures of the three with the most desert (docs/records/). Rewrites the
# README between its "records" marks.
#   scripts/records-table.sh [CENSUS]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/release/cli/vorlune-cli
[ -x "$cli" ] || { cmake --preset release >/dev/null && cmake --build build/release --target vorlune-cli >/dev/null; }
census=(${1:+--census "$1"})
rows=$("$cli" records "${census[@]}" 2>/dev/null)
about=$("$cli" stats --rarity "${census[@]}" 0 2>&1 >/dev/null |
  sed -n 's/^vorlune-cli: rarity from the census of \(.*\) (\([0-9]*\) worlds).*/\1, \2 worlds/p')
table=$(python3 - "$rows" "$about" <<'PY'
import csv, io, sys
rows, about = sys.argv[1], sys.argv[2]
lists = {}
for r in csv.DictReader(io.StringIO(rows)):
    if int(r["rank"]) <= 3:
        lists.setdefault(r["measure"], {}).setdefault(r["side"], []).append(
            f"{r['seed']} ({r['value']})")
print(f"The records of the census of {about}: for each measure, the three "
      "worlds with the most and the three with the fewest, as seed (value), "
      "ties in seed order.\n")
print("| measure | the most | the fewest |")
print("|---|---|---|")
for measure, sides in lists.items():
    print(f"| {measure} | {', '.join(sides.get('most', []))} | "
          f"{', '.join(sides.get('fewest', []))} |")
PY
)
mkdir -p docs/records
pictures=""
while IFS=, read -r measure side place seed value; do
  [ "$measure" = desert ] && [ "$side" = most ] && [ "$place" -le 3 ] || continue
  "$cli" render --format png -o "docs/records/desert-$place.png" -- "$seed"
  pictures+="![The world with the most desert, number $place: seed $seed, $value cells](docs/records/desert-$place.png) "
done <<<"$rows"
block="<!-- records: made by scripts/records-table.sh -->
$table

The three worlds with the most desert:

$pictures
<!-- /records -->"
python3 - "$block" <<'PY'
import re, sys
path = "README.md"
text = open(path, encoding="utf-8").read()
block = sys.argv[1]
pattern = re.compile(r"<!-- records: made by scripts/records-table.sh -->.*?<!-- /records -->", re.S)
if not pattern.search(text):
    sys.exit("README.md has no records marks")
open(path, "w", encoding="utf-8").write(pattern.sub(lambda m: block, text))
PY
echo "records: the README's table made from the census"
