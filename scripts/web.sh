#!/usr/bin/env bash
# The web page (web/): the engine compiled to WebAssembly by Debian's
# emscripten, and the page's static files, into build/web/.
#   scripts/web.sh               builds it
#   scripts/web.sh serve [PORT]  and serves it on http://127.0.0.1:PORT/
#                                (default 8000) for a look
#   scripts/web.sh test          and runs the browser tests: Debian's
#                                Chromium, headless, driven by puppeteer-core
#                                (web/tests; web/package-lock.json)
#   scripts/web.sh bench         and times maps in the browser, on one worker
#                                and on all, against the native build
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-build}
case "$what" in
  build | serve | test | bench) ;;
  *) echo "usage: $0 [build | serve [PORT] | test | bench]" >&2; exit 2 ;;
esac

# Installed only when missing: a node and npm of another origin may be here.
need() { command -v "$1" >/dev/null || scripts/install-deps.sh "$2"; }
need emcc emscripten
need cmake cmake
need ninja ninja-build
# emcc runs its tools with the node on PATH; they need Debian's modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build build/web-build
ls -l build/web

case "$what" in
  serve)
    port=${2:-8000}
    echo "Vorlune on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web ;;
  test | bench)
    need chromium chromium
    need npm npm
    scripts/install-deps.sh tool
    # The tool to compare with, from the release build.
    cmake --preset release >/dev/null
    cmake --build build/release --target vorlune-cli engine_bench >/dev/null
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
    export VORLUNE_CLI=$PWD/build/release/cli/vorlune-cli VORLUNE_WEB=$PWD/build/web
    if [ "$what" = test ]; then
      (cd web/tests && node --test page.test.js npm.test.js)
    else
      build/release/bench/engine_bench --benchmark_filter='BM_GenerateAnew$' \
        --benchmark_min_time=1 2>/dev/null | grep BM_
      (cd web/tests && node bench.js)
    fi ;;
esac
