#!/usr/bin/env bash
# Times the engine on fresh maps (bench/engine_bench, release build) and
# prints every figure as a ratio to the plain reference generator measured
# in the same run, with the range over repetitions, the gain of two threads
# and the projected time of a search of all 2^32 seeds.
#   scripts/bench.sh [REPETITIONS]   (default 5; about 15 s each)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-5}
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build/release --target engine_bench >/dev/null
json=$(mktemp)
trap 'rm -f "$json"' EXIT
build/release/bench/engine_bench --benchmark_repetitions="$repetitions" \
  --benchmark_min_time=0.2 --benchmark_filter='Reference|Heights|BothFields|Generate|PlainClassifying|StatsRow|Find' \
  --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
from collections import defaultdict
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
times = defaultdict(list)  # us per map: CPU time, or wall time over all threads
for b in runs:
    times[b["run_name"]].append(1e6 / b["items_per_second"])
ref = sorted(times.pop("BM_Reference"))
kinds = {0: "sea", 1: "desert", 2: "ice", 3: "whole map", 4: "like", 5: "islands"}
def label(name):
    if name.startswith("BM_Find/"):
        arg = int(name.split(":")[1].split("/")[0])
        return f"find, {kinds[arg]}, {name.rsplit(':', 1)[1]} thread(s)"
    return name[3:]
print(f"reference (plain rules): {ref[0]:.1f} us per map (best of {len(ref)}; up to {ref[-1]:.1f})")
print(f"{'work':34} {'us per map':>12} {'ratio to the reference':>24}")
for name, t in times.items():
    t.sort()
    # Ratios of the same repetition's pair would need one run each; the best
    # against the best, and the worst against the worst, bound it.
    print(f"{label(name):34} {t[0]:12.2f} {ref[0] / t[0]:11.1f}x (worst {ref[-1] / t[-1]:.1f}x)")
fields = times["BM_BothFields"][0]
plain = times.pop("BM_PlainClassifying")[0] - fields
for name, how in ("BM_GenerateAnew", "one map at a time"), ("BM_GenerateMany", "many at once"):
    fast = times[name][0] - fields
    print(f"classification alone, {how}: {fast:.2f} us per map, the plain rules {plain:.2f} us: {plain / fast:.1f}x")
print("two threads against one (seeds per second):")
for k, kind in kinds.items():
    one = min(times[f"BM_Find/sea0_desert1_ice2_whole3_like4_islands5:{k}/real_time/threads:1"])
    two = min(times[f"BM_Find/sea0_desert1_ice2_whole3_like4_islands5:{k}/real_time/threads:2"])
    hours = 2**32 * two / 1e6 / 3600
    print(f"  {kind:10} {one / two:.2f}x; all 2^32 seeds on two threads: {hours:.1f} hours")
PY
