#!/usr/bin/env bash
# Sets up, builds with sanitizers and warnings as errors, and runs every test.
# A full run (no arguments) then builds the Debian packages, checks them with
# lintian and checks their contents; VORN_SKIP_PACKAGES=1 leaves that out.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
vorn_install_dependencies

BUILD_DIR=${VORN_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_WERROR=ON \
    -DVORN_BUILD_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"

if [ $# -eq 0 ] && [ -z "${VORN_SKIP_PACKAGES:-}" ]; then
    scripts/build-deb.sh "$BUILD_DIR/deb"
    tests/check-packages.sh "$BUILD_DIR/deb"
fi
