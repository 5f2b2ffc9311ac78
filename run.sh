#!/usr/bin/env bash
# Sets up, builds and starts vorn-admin-time.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
vorn_install_dependencies

BUILD_DIR=${VORN_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
exec "$BUILD_DIR/app/vorn-admin-time" "$@"
