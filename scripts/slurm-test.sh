#!/usr/bin/env bash
# Runs the shipped cluster recipes for real and checks that they give
# exactly the answer of one plain `vorlune-cli find`:
#   - scripts/slurm/ on a private single-node Slurm cluster started here
#     (munge and Slurm from Debian, no systemd, everything under a
#     temporary folder, on 127.0.0.1 and free ports): once undisturbed, once
#     with shards stopped by scancel --signal=TERM, scancel --signal=KILL
#     and scontrol requeue, merged (which must refuse while shards are
#     unfinished), resubmitted and merged again;
#   - the GNU parallel recipe on this machine, with a timeout that kills
#     the shards mid-way, then --resume-failed.
# The cluster is torn down on every way out. Needs root (it runs the Slurm
# daemons).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh cluster
[ "$(id -u)" -eq 0 ] || { echo "slurm-test.sh runs the Slurm daemons: run it as root" >&2; exit 2; }

cmake --preset release >/dev/null
cmake --build build/release --target vorlune-cli >/dev/null
export VORLUNE_CLI=$root/build/release/cli/vorlune-cli

# Two million seeds that need whole maps, so that every shard runs for
# some seconds and can be stopped half-way.
range=0..1999999
filter=(--min plain=1150)
shards=4

work=$(mktemp -d /tmp/vorlune-slurm.XXXXXX)
chmod 755 "$work"
started=$SECONDS

# Everything this script starts (the daemons, and the job steps and tasks
# they start in turn) runs in a cgroup of its own, so that the end stops
# exactly those processes and nothing of anybody else's. Where no cgroup
# can be made, they are known by the environment they all inherit: this
# run's own SLURM_CONF, a path no other cluster has.
cgroup=""
for root in /sys/fs/cgroup /sys/fs/cgroup/unified; do
  [ -f "$root/cgroup.procs" ] || continue
  mkdir "$root/vorlune-slurm-$$" 2>/dev/null && { cgroup=$root/vorlune-slurm-$$; break; }
done
ours() {  # the process ids of what this run started
  if [ -n "$cgroup" ]; then
    cat "$cgroup/cgroup.procs" 2>/dev/null
  elif [ -n "${SLURM_CONF:-}" ]; then
    grep -lsxz -- "SLURM_CONF=$SLURM_CONF" /proc/[0-9]*/environ | cut -d/ -f3 | grep -vx "$$"
  fi
  return 0
}
start() {  # start COMMAND...: runs a daemon inside this run's cgroup
  ( [ -z "$cgroup" ] || echo "$BASHPID" >"$cgroup/cgroup.procs"; exec "$@" )
}

stop_daemons() {
  local status=$?
  set +e
  if [ "$status" -ne 0 ] && [ -d "$work" ]; then
    mkdir -p /tmp/vorlune-slurm-failed
    cp -r "$work"/*.log "$work"/*/logs /tmp/vorlune-slurm-failed/ 2>/dev/null
    echo "the daemons' logs are in /tmp/vorlune-slurm-failed" >&2
  fi
  if [ -n "${SLURM_CONF:-}" ] && [ -f "$SLURM_CONF" ]; then
    scancel --full --quiet --user=root 2>/dev/null
  fi
  local daemon pid
  for daemon in slurmd slurmctld munged; do
    [ -f "$work/$daemon.pid" ] || continue
    pid=$(cat "$work/$daemon.pid")
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  # Whatever else this run started: a daemon whose pid file was not yet
  # written, job steps that outlived their slurmd.
  local left
  for _ in $(seq 50); do
    left=$(ours)
    [ -n "$left" ] || break
    kill -9 $left 2>/dev/null
    sleep 0.1
  done
  [ -z "$(ours)" ] || { echo "processes of this run would not end: $(ours)" >&2; status=1; }
  [ -z "$cgroup" ] || rmdir "$cgroup"
  rm -rf "$work"
  exit "$status"
}
trap stop_daemons EXIT
trap 'exit 130' INT TERM

# Free ports, each handed out once, so that the two daemons never draw the
# same one. (Run in this shell, not in $(...), which would forget them.)
ports=()
free_port() {  # free_port VARIABLE
  local port
  while :; do
    port=$((20000 + RANDOM % 20000))
    [[ " ${ports[*]} " != *" $port "* ]] || continue
    ss -Htln "sport = :$port" | grep -q . || break
  done
  ports+=("$port")
  printf -v "$1" %s "$port"
}

wait_until() {  # wait_until SECONDS WHAT COMMAND...: polls, fails loudly
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "gave up waiting for $what" >&2
      exit 1
    fi
    sleep 0.2
  done
}

# --- munge: a fresh key, a private socket ----------------------------------
mkdir -m 711 "$work/munge"
mungekey --create --keyfile="$work/munge/munge.key"
start munged --key-file="$work/munge/munge.key" --socket="$work/munge/munge.socket.2" \
  --pid-file="$work/munged.pid" --log-file="$work/munged.log" \
  --seed-file="$work/munge/munged.seed"

# --- Slurm: one node, this machine's processors -----------------------------
node=$(hostname -s)
cpus=$(nproc)
mkdir -p "$work/state" "$work/spool"
export SLURM_CONF=$work/slurm.conf
free_port ctld_port
free_port slurmd_port
cat >"$SLURM_CONF" <<EOF
ClusterName=vorlune-test
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
AuthType=auth/munge
AuthInfo=socket=$work/munge/munge.socket.2
CryptoType=crypto/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/affinity
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerParameters=bf_interval=1
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ReturnToService=2
MinJobAge=600
KillWait=5
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=1000 State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
start slurmctld -i -f "$SLURM_CONF"
start slurmd -N "$node" -f "$SLURM_CONF"
node_idle() { [ "$(sinfo -h -n "$node" -o %t 2>/dev/null)" = idle ]; }
for _ in $(seq 100); do node_idle && break; sleep 0.2; done
node_idle || { tail "$work"/slurm*.log >&2; echo "the node did not come up" >&2; exit 1; }
echo "cluster up: $node, $cpus CPUs ($((SECONDS - started)) s)"

# --- Helpers ----------------------------------------------------------------

job_state() {  # the state of an array task, or nothing once it is gone
  scontrol show job "$1" 2>/dev/null | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p' | head -1
}

gone() { [ -z "$(squeue -h -j "$1" 2>/dev/null)" ]; }
wait_gone() {  # waits until none of the jobs (or their tasks) is queued
  local job
  for job in "$@"; do wait_until 240 "job $job to end" gone "$job"; done
}

wait_progress() {  # waits until shard $2 of the run in $1 has moved on
  local ckpt="$1/part-$2.ckpt" first=""
  for _ in $(seq 600); do
    if [ -f "$ckpt" ]; then
      local next
      next=$(sed -n 's/^next //p' "$ckpt")
      if [ -z "$first" ]; then first=$next; elif [ "$next" != "$first" ]; then return; fi
    fi
    sleep 0.1
  done
  echo "shard $2 made no progress" >&2
  exit 1
}

submit() {  # submit OUTDIR: the recipe; prints the search and merge job ids
  local out=$1
  scripts/slurm/submit.sh "$shards" "$out" "$out/result.csv" --cpus-per-task=1 \
    -- "$range" "${filter[@]}" | tee "$out.submitted" >&2
  sed -n 's/^search: job \([0-9]*\).*/\1/p; s/^merge: job \([0-9]*\).*/\1/p' "$out.submitted"
}

same_as_reference() {
  if cmp -s "$work/reference.csv" "$1/result.csv"; then
    echo "$2: the merge equals one plain find ($(($(wc -l <"$1/result.csv") - 1)) rows)"
  else
    echo "$2: the merge DIFFERS from one plain find" >&2
    diff "$work/reference.csv" "$1/result.csv" | head >&2 || true
    exit 1
  fi
}

# --- One plain run ----------------------------------------------------------
t=$SECONDS
"$VORLUNE_CLI" find --quiet "$range" "${filter[@]}" >"$work/reference.csv"
echo "one plain find: $(($(wc -l <"$work/reference.csv") - 1)) rows ($((SECONDS - t)) s)"

# --- Slurm, undisturbed -----------------------------------------------------
t=$SECONDS
mapfile -t jobs < <(submit "$work/calm")
wait_gone "${jobs[@]}"
same_as_reference "$work/calm" "slurm, $shards shards ($((SECONDS - t)) s)"

# --- Slurm, shards stopped three ways --------------------------------------
t=$SECONDS
run=$work/stopped
mapfile -t jobs < <(submit "$run")
array=${jobs[0]}
# Each stopped as soon as it has made progress. (scancel --signal exits
# non-zero on 22.05 even when the signal was sent: what the merge says
# below is the check. It may also send the signal at once and then retry
# for five seconds, longer than a shard has left to run: in the
# background, so that the next shard is stopped in time.)
wait_progress "$run" 0
scancel --signal=TERM "${array}_0" &  # the tool checkpoints and stops
wait_progress "$run" 1
scancel --signal=KILL "${array}_1" &  # no time for anything
wait_progress "$run" 2
# A requeued task starts again only after Slurm's delay (120 s); let it
# start at once.
scontrol requeue "${array}_2" || true  # checked below: the shard ends done
pending() { [ "$(job_state "${array}_2")" = PENDING ]; }
wait_until 20 "the requeued shard 2 to wait for its restart" pending
# Only once the stopped run has let go of its output: the new one would be
# refused (the output is locked) and fail.
let_go() { ! pgrep -f -- "$run/part-2.ckpt" >/dev/null; }
wait_until 30 "the stopped shard 2 to end" let_go
scontrol update JobId="${array}_2" StartTime=now
# The requeue ends the task as far as "afterany" is concerned, so the merge
# job may already run (and refuse); wait for the task's second run itself.
restarted() {  # done, or ended otherwise
  grep -qx 'done 1' "$run/part-2.ckpt" && return
  case $(job_state "${array}_2") in
    PENDING | RUNNING | REQUEUED | COMPLETING | CONFIGURING | "") return 1 ;;
  esac
}
wait_until 240 "the requeued shard 2 to run again" restarted
if grep -qx 'done 1' "$run/part-2.ckpt"; then
  requeued="and resumed"
else  # seen in some runs: the restart failed at once
  requeued="its restart $(job_state "${array}_2"): $(tail -1 "$run/logs/part-2.log"); resubmitted below"
fi
wait_gone "${jobs[@]}"
wait  # for the two scancels
if "$VORLUNE_CLI" merge "$run"/part-{0..3}.ckpt >/dev/null 2>"$run.refusal"; then
  echo "the merge accepted unfinished shards" >&2
  exit 1
fi
for i in 0 1; do
  grep -q "shard $i/4 .* is not finished" "$run.refusal" ||
    { cat "$run.refusal" >&2; echo "the merge did not name shard $i as unfinished" >&2; exit 1; }
done
[ ! -e "$run/result.csv" ] || { echo "the refused merge job wrote a result" >&2; exit 1; }
grep -q "is not finished" "$run"/logs/merge-*.log ||
  { echo "the merge job did not report the unfinished shards" >&2; exit 1; }
echo "slurm: shards 0, 1 stopped (TERM, KILL), shard 2 requeued ($requeued); the merge refused: $(head -1 "$run.refusal" | sed 's/^vorlune-cli: //')"
mapfile -t jobs < <(submit "$run")  # only the unfinished shards again
wait_gone "${jobs[@]}"
same_as_reference "$run" "slurm, stopped and resumed ($((SECONDS - t)) s)"

# --- A census over Slurm --------------------------------------------------
t=$SECONDS
run=$work/census
census_range=0..199999  # a census row costs more than a search's
"$VORLUNE_CLI" census --quiet "$census_range" -o "$work/census-reference.csv"
scripts/slurm/census.sh "$shards" "$run" "$run/census.csv" --cpus-per-task=1 \
  -- "$census_range" | tee "$run.submitted" >&2
mapfile -t jobs < <(sed -n 's/^census: job \([0-9]*\).*/\1/p; s/^merge: job \([0-9]*\).*/\1/p' "$run.submitted")
wait_gone "${jobs[@]}"
if cmp -s "$work/census-reference.csv" "$run/census.csv"; then
  echo "slurm census, $shards shards: the merge equals one plain census ($((SECONDS - t)) s)"
else
  echo "slurm census: the merge DIFFERS from one plain census" >&2
  exit 1
fi

# --- GNU parallel, killed by a timeout, then --resume-failed ----------------
t=$SECONDS
run=$work/parallel
mkdir -p "$run"
mapfile -t indices < <(seq 0 $((shards - 1)))
recipe=(parallel --joblog "$run/joblog" --jobs "$cpus"
  "$VORLUNE_CLI" find --quiet "$range" "${filter[@]}" --threads 1
  --shard "{}/$shards" -o "$run/part-{}.csv" --checkpoint "$run/part-{}.ckpt" ::: "${indices[@]}")
# The timeout is a third of what one shard takes alone on this machine, so
# that it kills the shards mid-way on a slow processor and a fast one.
one_shard_started=$(date +%s%N)
"$VORLUNE_CLI" find --quiet "$range" "${filter[@]}" --threads 1 --shard "0/$shards" -o "$run/timed.csv"
timeout=$(( ($(date +%s%N) - one_shard_started) / 3000000 ))  # ms
rm -f "$run/timed.csv"
if "${recipe[0]}" --timeout "$(printf '%d.%03d' $((timeout / 1000)) $((timeout % 1000)))" "${recipe[@]:1}" 2>/dev/null; then
  echo "a timeout of $timeout ms killed no shard" >&2
  exit 1
fi
killed=$(awk 'NR > 1 && $7 != 0' "$run/joblog" | wc -l)
"${recipe[0]}" --resume-failed "${recipe[@]:1}"
"$VORLUNE_CLI" merge -o "$run/result.csv" "$run"/part-{0..3}.ckpt
same_as_reference "$run" "parallel, $killed shards killed by --timeout, resumed ($((SECONDS - t)) s)"

echo "all recipes give the plain answer ($((SECONDS - started)) s in all)"
