#!/usr/bin/env bash
# The threaded code under ThreadSanitizer: the search driver and the tool's
# find (threads, shards, resume, a list searched as it comes), the Atlas's search runner and thumbnail
# workers, and the Python module's find without the GIL. The instrumented
# generator is slow, so only the tests that run threads are run (the tsan
# test preset names them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >/dev/null
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan -j "$(nproc)"
