#!/usr/bin/env bash
# Checks an installation of Vorlune under PREFIX (a `cmake --install`
# prefix, or /usr for the packages): the windows' desktop entries and
# icons, every manual page, the windows coming up and staying until they
# are closed, and the tool running.
#   scripts/check-install.sh PREFIX
set -euo pipefail
prefix=${1:?usage: $0 PREFIX}
for program in vorlune vorlune-atlas; do
  desktop-file-validate "$prefix/share/applications/$program.desktop"
  for size in 32 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$program.png"
    [ -s "$icon" ] || { echo "not installed: $icon" >&2; exit 1; }
  done
  home=$(mktemp -d)
  set +e
  HOME="$home" QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/$program"
  status=$?
  set -e
  rm -rf "$home"
  if [ "$status" -ne 124 ]; then
    echo "the installed $program ended by itself (exit $status)" >&2
    exit 1
  fi
done
for page in vorlune vorlune-atlas vorlune-cli; do
  man -l "$prefix/share/man/man1/$page.1.gz" >/dev/null ||
    { echo "no manual page: $page" >&2; exit 1; }
done
"$prefix/bin/vorlune-cli" --version
echo "installed and started from $prefix"
