#!/usr/bin/env bash
# Prints, as a Markdown table, how the counts and shape measures are spread
# over a large sample of maps (200 runs of 1000 seeds, evenly over all
# 2^32), to choose the thresholds of a search by.
#   scripts/distributions.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200}
scripts/install-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build build/release --target vorlune-cli >/dev/null
sample=()
for ((k = 0; k < runs; k++)); do
  first=$((-2147483648 + k * (4294967296 / runs)))
  sample+=("$first..$((first + 999))")
done
build/release/cli/vorlune-cli stats --shape -- "${sample[@]}" | python3 -c '
import csv, sys
rows = list(csv.DictReader(sys.stdin))
columns = [c for c in rows[0] if c not in ("seed", "checksum")]
points = [0, 1, 5, 25, 50, 75, 95, 99, 100]
print(f"{len(rows)} maps; the value below which the given share of maps lies:\n")
print("| measure | " + " | ".join("min" if p == 0 else "max" if p == 100 else f"{p}%" for p in points) + " |")
print("|---|" + "---:|" * len(points))
for c in columns:
    v = sorted(int(r[c]) for r in rows)
    cells = [str(v[min(len(v) - 1, p * len(v) // 100)]) for p in points]
    print(f"| {c} | " + " | ".join(cells) + " |")
'
