#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those, by group:
#   tool     building vorlune-cli and the libraries (and their benchmarks),
#            its manual page and shell completion
#   python   the Python module, its tests and its wheel
#   gui      the windows, and the tests (Qt, a Japanese font, Xvfb)
#   cross    other architectures: cross compilers, qemu-user, Clang, and
#            apt told of the foreign architectures, whose packages
#            scripts/cross-check.sh downloads (it installs none of them)
#   fuzz     Clang's libFuzzer and sanitizer runtimes
#   cluster  a private Slurm cluster, munge and GNU parallel
#   package  the Debian packages and their checks
#   readers  the programs of others that read what export writes in the
#            tests: ImageMagick, GDAL, librsvg, Tiled, Assimp
# With no argument: tool, python, gui and readers. Any other argument is a package name.
#   scripts/install-deps.sh [GROUP | PACKAGE]...
set -euo pipefail
declare -A groups=(
  [tool]="cmake ninja-build g++ pkg-config zlib1g-dev libpng-dev libdeflate-dev libhwy-dev
          libcli11-dev libgtest-dev libbenchmark-dev scdoc bash-completion man-db"
  [python]="python3-dev pybind11-dev python3-numpy python3-pytest python3-build
            python3-setuptools python3-wheel python3-venv"
  [gui]="qt6-base-dev libgl-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
         fonts-ipafont-gothic xvfb xauth desktop-file-utils"
  [cross]="qemu-user g++-aarch64-linux-gnu g++-i686-linux-gnu g++-s390x-linux-gnu clang"
  [fuzz]="clang libclang-rt-14-dev"
  [cluster]="slurm-wlm munge parallel"
  [package]="dpkg-dev fakeroot file lintian"
  [readers]="imagemagick gdal-bin librsvg2-bin tiled assimp-utils"
)
foreign=()
wanted=()
[ $# -gt 0 ] || set -- tool python gui readers
for arg in "$@"; do
  if [ -n "${groups[$arg]:-}" ]; then
    # -d '': the whole list, over all its lines (read stops at the end).
    read -d '' -ra names <<<"${groups[$arg]}" || true
    wanted+=("${names[@]}")
    [ "$arg" != cross ] || foreign=(arm64 i386 s390x)
  else
    wanted+=("$arg")
  fi
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
updated=false
update() { $updated || { $sudo apt-get update -q; updated=true; }; }

for arch in "${foreign[@]}"; do
  dpkg --print-foreign-architectures | grep -qx "$arch" && continue
  $sudo dpkg --add-architecture "$arch"
  updated=false
done
if [ ${#foreign[@]} -gt 0 ] && ! $updated; then
  # apt knows a foreign architecture's packages only after an update.
  for arch in "${foreign[@]}"; do
    apt-cache show "zlib1g-dev:$arch" >/dev/null 2>&1 || { update; break; }
  done
fi

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
