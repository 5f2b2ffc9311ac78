#!/usr/bin/env bash
# Builds the Debian packages from this source tree, as it is, in a copy of
# its own (so that nothing of the build lands in the tree or beside it), and
# checks them with lintian. The packages end up in OUTDIR (default build-deb).
#
#   scripts/build-deb.sh [OUTDIR]
#   sudo apt install ./build-deb/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
out=${1:-build-deb}
mkdir -p "$out"
out=$(cd "$out" && pwd)

source scripts/setup.sh
vorn_install_dependencies

# Always the same place, so that a compiler cache finds the last build's objects.
work=$out/work
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/vorn-admin-time"
# The tracked files and the new ones not ignored: the tree as it is now (a
# file deleted but not yet committed is left out). Outside a git checkout,
# everything but build directories.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        (xargs -0 cp --parents -t "$work/vorn-admin-time" 2>/dev/null || true)
else
    tar -C "$src" --exclude='./build*' --exclude='./obj-*' -cf - . |
        tar -C "$work/vorn-admin-time" -xf -
fi
cd "$work/vorn-admin-time"
dpkg-buildpackage -us -uc -b -j"$(nproc)"
cd ..
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.changes "$out"/*.buildinfo
mv ./*.deb ./*.changes ./*.buildinfo "$out"/
mv ./*.ddeb "$out"/ 2>/dev/null || true
echo "build-deb: packages in $out"
lintian --fail-on error --tag-display-limit 0 "$out"/*.changes
