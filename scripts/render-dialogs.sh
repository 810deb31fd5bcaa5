#!/usr/bin/env bash
# Renders the dialogs of the suite as pictures for people to look at: builds,
# then runs each docs/ui-gallery/*.script against its program in real Qt
# windows on a virtual display. The PNGs (one when a dialog appears, one after
# each scripted action, one per message box) and the run's log land in
# build/dialogs/<script name>/.
#
#   scripts/render-dialogs.sh                 build, then render every script
#   scripts/render-dialogs.sh name ...        only docs/ui-gallery/<name>.script
#   SELVANE_RENDER_NO_BUILD=1 ...             skip the build
#
# A script names its program and, if it needs them, arguments and environment
# in comment lines at its top:
#   # program: selvane_ui_gallery            (looked up in build/suite, then build/tools)
#   # args: --some-option
#   # env: NAME=value
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=${SELVANE_BUILD_DIR:-build}
out_dir=$root/$build_dir/dialogs

command -v xvfb-run >/dev/null || { echo "render-dialogs: xvfb-run is missing (package xvfb)"; exit 1; }
if [ -z "${SELVANE_RENDER_NO_BUILD:-}" ]; then
  bash scripts/build.sh
fi

scripts=()
if [ $# -gt 0 ]; then
  for name in "$@"; do scripts+=("docs/ui-gallery/${name%.script}.script"); done
else
  shopt -s nullglob
  scripts=(docs/ui-gallery/*.script)
fi
[ ${#scripts[@]} -gt 0 ] || { echo "render-dialogs: no scripts in docs/ui-gallery"; exit 1; }

header_value() {  # header_value <script> <key>: values of "# key: value" lines
  sed -n "s/^# *$2: *//p" "$1"
}

failed=0
for script in "${scripts[@]}"; do
  name=$(basename "$script" .script)
  program=$(header_value "$script" program | head -n 1)
  if [ -z "$program" ]; then
    echo "render-dialogs: $script has no '# program:' line"; failed=1; continue
  fi
  binary=""
  for folder in "$build_dir/suite" "$build_dir/tools"; do
    if [ -x "$folder/$program" ]; then binary=$root/$folder/$program; break; fi
  done
  if [ -z "$binary" ]; then
    echo "render-dialogs: $name: program $program is not built"; failed=1; continue
  fi
  read -r -a args <<<"$(header_value "$script" args | tr '\n' ' ')"
  env_lines=()
  while IFS= read -r line; do [ -n "$line" ] && env_lines+=("$line"); done < <(header_value "$script" env)

  target=$out_dir/$name
  rm -rf "$target"
  mkdir -p "$target"
  # Each run gets its own home so it neither reads nor changes the user's settings.
  home=$(mktemp -d)
  status=0
  (
    cd "$home"
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      SELVANE_REGISTRY_DIR="$home/registry" \
      SELVANE_UI=qt-script SELVANE_UI_SCRIPT="$root/$script" SELVANE_UI_LOG="$target/ui.log" \
      SELVANE_UI_SNAPSHOT_DIR="$target" "${env_lines[@]}" \
      xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" "${args[@]}" >"$target/output.txt" 2>&1
  ) || status=$?
  rm -rf "$home"
  count=$(find "$target" -name '*.png' | wc -l)
  if [ "$status" -ne 0 ]; then
    echo "render-dialogs: $name: $program ended with status $status ($count pictures); see $target/output.txt"
    failed=1
  else
    echo "render-dialogs: $name: $count pictures in $target"
  fi
done
exit $failed
