#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Xinghe developers
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run builds every program the README tells a learner to start from build/bin/. The
# script runs in a copy of the source tree with stand-ins for what a test cannot do: installing
# packages, a release build, and starting the window.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/path"
cp "$source_dir/scripts/run" "$work/tree/scripts/run"
printf '#!/bin/sh\n' >"$work/tree/scripts/install-deps"
# cmake notes what it is asked to build and leaves a program that notes it was started.
cat >"$work/path/cmake" <<STANDIN
#!/bin/sh
echo "\$*" >>"$work/cmake.log"
mkdir -p build/bin
printf '#!/bin/sh\necho started >"$work/started"\n' >build/bin/xinghe
chmod +x build/bin/xinghe
STANDIN
chmod +x "$work/tree/scripts/install-deps" "$work/path/cmake"

PATH="$work/path:$PATH" "$work/tree/scripts/run" --version
[[ -f "$work/started" ]] || { echo "scripts/run did not start build/bin/xinghe"; exit 1; }

targets=$(sed -n 's/.*--build .*--target //p' "$work/cmake.log")
wanted=$(grep -o 'build/bin/[A-Za-z0-9_-]*' "$source_dir/README.md" | sort -u | sed 's|build/bin/||')
[[ -n "$wanted" ]] || { echo "the README names no program in build/bin/"; exit 1; }
status=0
for name in $wanted; do
  # build/bin/data is the bundled data folder, which the bundled-data target makes.
  [[ "$name" == data ]] && name=bundled-data
  if [[ " $targets " != *" $name "* ]]; then
    echo "scripts/run does not build $name (it builds: $targets)"
    status=1
  fi
done
exit $status
