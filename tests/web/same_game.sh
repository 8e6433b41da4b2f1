#!/usr/bin/env bash
# One game on every build: the native headless runner and the one on node, given the same
# seed, save and input script, write byte-identical dumps, sound logs and saves.
# Usage: same_game.sh NATIVE_RUNNER NODE_RUNNER   (exit 77: skipped, the node runner is not built)
set -euo pipefail
native=$1
node_runner=$2
fixtures="$(dirname "$0")/fixtures"
if [ ! -f "$node_runner" ] || ! command -v node >/dev/null 2>&1; then
  echo "skipped: no node runner at $node_runner (the web preset builds it) or no node"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local side=$1
  shift
  mkdir -p "$work/$side"
  cp "$fixtures/rich_save.ini" "$work/$side/save.ini"
  "$@" --headless --frames 3000 --seed 11 --clock 2026-12-22T12:00:00 --input "$fixtures/play.txt" \
    --save-dir "$work/$side" --dump "$work/$side/dump.txt" --sounds "$work/$side/sounds.txt"
}
run native "$native"
run node node "$node_runner"

status=0
for file in dump.txt sounds.txt save.ini; do
  if ! cmp -s "$work/native/$file" "$work/node/$file"; then
    echo "$file differs between the native runner and the one on node:"
    diff -u "$work/native/$file" "$work/node/$file" | head -40
    status=1
  fi
done
[ $status -eq 0 ] && echo "same game: $(wc -l <"$work/native/dump.txt") dump lines, $(wc -l <"$work/native/sounds.txt") sound commands"
exit $status
