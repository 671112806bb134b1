#!/usr/bin/env bash
# Times the engine on fresh maps (bench/engine_bench, release build) and
# prints every figure as a ratio to the plain reference generator measured
# in the same run, with the range over repetitions, the gain of two threads
# and the projected time of a search of all 2^32 seeds; then the fast
# path's figures against their targets, for the best clone this processor
# runs and, where it runs more than AVX2, for the AVX2 clone too.
#   scripts/bench.sh [REPETITIONS]   (default 5; about 15 s each)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-5}
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build/release --target engine_bench vorlune-cli >/dev/null
bench=build/release/bench/engine_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: /processor: /'
build/release/cli/vorlune-cli --version | tail -1
run() {  # CLONE FILTER OUT
  "$bench" --clone="$1" --benchmark_repetitions="$repetitions" --benchmark_min_time=0.2 \
    --benchmark_filter="$2" --benchmark_format=json >"$3" 2>/dev/null
}
best=$(build/release/cli/vorlune-cli --version | sed -n 's/^vector code: \([^ ]*\).*/\1/p')
run "$best" 'Reference|Heights|BothFields|Generate|PlainClassifying|StatsRow|CensusRow|Find|PhaseDraws' "$work/best.json"
clones=("$best")
if [ "$best" != avx2 ] && build/release/cli/vorlune-cli --version | grep -q 'avx2'; then
  run avx2 'Reference|Heights$|BothFields|GenerateAnew|GenerateMany|StatsRow|CensusRow|Find/.*threads:1|PhaseDraws' "$work/avx2.json"
  clones+=(avx2)
fi
python3 - "$work" "${clones[@]}" <<'PY'
import json, sys
from collections import defaultdict
work, clones = sys.argv[1], sys.argv[2:]
kinds = {0: "sea", 1: "desert", 2: "ice", 3: "whole map", 4: "like", 5: "islands"}
def load(clone):
    runs = [b for b in json.load(open(f"{work}/{'best' if clone == clones[0] else clone}.json"))["benchmarks"]
            if b.get("run_type") == "iteration"]
    times = defaultdict(list)  # us per map: CPU time, or wall time over all threads
    for b in runs:
        times[b["run_name"]].append(1e6 / b["items_per_second"])
    for t in times.values():
        t.sort()
    return times
def find(kind, threads=1):
    return f"BM_Find/sea0_desert1_ice2_whole3_like4_islands5:{kind}/real_time/threads:{threads}"
def label(name):
    if name.startswith("BM_Find/"):
        arg = int(name.split(":")[1].split("/")[0])
        return f"find, {kinds[arg]}, {name.rsplit(':', 1)[1]} thread(s)"
    return name[3:]

times = load(clones[0])
ref = times["BM_Reference"]
print(f"\n{clones[0]} clone; reference (plain rules): {ref[0]:.1f} us per map (best of {len(ref)}; up to {ref[-1]:.1f})")
print(f"{'work':34} {'us per map':>12} {'ratio to the reference':>24}")
for name, t in times.items():
    if name == "BM_Reference":
        continue
    # Ratios of the same repetition's pair would need one run each; the best
    # against the best, and the worst against the worst, bound it.
    print(f"{label(name):34} {t[0]:12.2f} {ref[0] / t[0]:11.1f}x (worst {ref[-1] / t[-1]:.1f}x)")
fields = times["BM_BothFields"][0]
plain = times["BM_PlainClassifying"][0] - fields
for name, how in ("BM_GenerateAnew", "one map at a time"), ("BM_GenerateMany", "many at once"):
    fast = times[name][0] - fields
    print(f"classification alone, {how}: {fast:.2f} us per map, the plain rules {plain:.2f} us: {plain / fast:.1f}x")
print("phases (one map, one thread): the draws of both phases "
      f"{times['BM_PhaseDraws'][0]:.2f} us; the heights {times['BM_Heights'][0]:.2f}; "
      f"the aridity {fields - times['BM_Heights'][0]:.2f}; the classification in lanes "
      f"{times['BM_GenerateMany'][0] - fields:.2f}")
print("two threads against one (seeds per second):")
for k, kind in kinds.items():
    one, two = times[find(k, 1)][0], times[find(k, 2)][0]
    hours = 2**32 * two / 1e6 / 3600
    print(f"  {kind:10} {one / two:.2f}x; all 2^32 seeds on two threads: {hours:.1f} hours")

# The fast path's targets: ratios to the plain rules of the same run.
targets = [("whole map", "BM_GenerateAnew", 12), ("stats row", "BM_StatsRow", 10),
           ("sea count", find(0), 45), ("desert", find(1), 30)]
for clone in clones:
    t = load(clone)
    ref = t["BM_Reference"][0]
    print(f"\ntargets, the {clone} clone, one thread (ratio to the plain rules, best of each):")
    for what, name, want in targets:
        ratio = ref / t[name][0]
        print(f"  {what:10} {t[name][0]:6.2f} us  {ratio:5.1f}x  (target {want}x: {'met' if ratio >= want else 'NOT met'})")
    census = t["BM_CensusRow"][0]
    print(f"  census row {census:6.2f} us  (target 10 us: {'met' if census <= 10 else 'NOT met'})")
PY
