#!/usr/bin/env bash
# Builds the release preset and makes the Debian packages in build/packages/:
# vorlune-cli (the tool alone, no Qt), vorlune (the window and the Atlas),
# libvorlune1 and libvorlune-dev (the library, its headers, CMake package
# and pkg-config file), and the Python module's wheel. Each package is
# checked by lintian.
#   scripts/package.sh           build them
#   scripts/package.sh --check   and install them on this machine (root), try
#                                what they installed, the wheel in a venv,
#                                and remove them again
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
scripts/install-deps.sh tool python gui package
cmake --preset release >/dev/null
cmake --build --preset release
rm -rf build/packages
(cd build/release && cpack)
# CPack calls ldconfig from libvorlune1's postinst and postrm; its trigger
# (packaging: activate-noawait ldconfig) does that, as Debian wants: the
# two scripts are taken out.
lib=(build/packages/libvorlune1_*.deb)
unpacked=$(mktemp -d)
dpkg-deb -R "${lib[0]}" "$unpacked"
rm -f "$unpacked/DEBIAN/postinst" "$unpacked/DEBIAN/postrm"
dpkg-deb --root-owner-group -Zxz -b "$unpacked" "${lib[0]}" >/dev/null
rm -rf "$unpacked"
# The wheel, of the module the release build made.
VORLUNE_BUILD_DIR=build/release /usr/bin/python3 -m build --no-isolation --wheel \
  --outdir build/packages . >/dev/null
ls -l build/packages/*.deb build/packages/*.whl

for deb in build/packages/*.deb; do
  echo "== lintian $(basename "$deb")"
  # Errors and warnings fail the build.
  lintian --fail-on error,warning --tag-display-limit 0 "$deb"
done
$check || exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
packages=(vorlune vorlune-cli libvorlune1 libvorlune-dev)
remove() { $sudo apt-get purge -y -q "${packages[@]}" >/dev/null 2>&1 || true; }
trap remove EXIT
remove

echo "== vorlune-cli alone"
cli=(build/packages/vorlune-cli_*.deb)
if dpkg-deb -f "${cli[0]}" Depends | grep -qi qt; then
  echo "vorlune-cli depends on Qt: $(dpkg-deb -f "${cli[0]}" Depends)" >&2
  exit 1
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "./${cli[0]}" >/dev/null
[ "$(vorlune-cli stats 0 | tail -1)" = "0,3959,936,663,411,79,96,d4c28e92" ]
bash -c 'source /usr/share/bash-completion/bash_completion
         _completion_loader vorlune-cli
         COMP_WORDS=(vorlune-cli st); COMP_CWORD=1; _vorlune_cli
         [ "${COMPREPLY[*]}" = stats ]'

echo "== vorlune"
gui=(build/packages/vorlune_*.deb)
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "./${gui[0]}" >/dev/null
scripts/check-install.sh /usr

echo "== libvorlune1 and libvorlune-dev: programs built against them"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q ./build/packages/libvorlune1_*.deb \
  ./build/packages/libvorlune-dev_*.deb >/dev/null
scripts/consumers.sh /usr

echo "== the wheel, in a venv, against the installed tool"
venv=$(mktemp -d)
/usr/bin/python3 -m venv --system-site-packages "$venv"  # NumPy and pytest from Debian
"$venv/bin/pip" install -q --no-index build/packages/vorlune-*.whl
(cd "$venv" && VORLUNE_CLI=/usr/bin/vorlune-cli "$venv/bin/python" -m pytest -q -p no:cacheprovider \
   "$OLDPWD/python/tests")
rm -rf "$venv"

remove
trap - EXIT
left=$(dpkg -l "${packages[@]}" 2>/dev/null | grep -c '^ii' || true)
[ "$left" -eq 0 ] && [ ! -e /usr/bin/vorlune-cli ] && [ ! -e /usr/include/vorlune ] &&
  ! ls /usr/lib/*/libvorlune* /usr/lib/*/cmake/Vorlune >/dev/null 2>&1 ||
  { echo "the packages left files behind" >&2; exit 1; }
echo "packages built, installed, tried and removed"
