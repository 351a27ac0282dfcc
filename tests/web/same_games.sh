#!/usr/bin/env bash
# The browser build plays the desktop's games: `netcord sim --json` of the WebAssembly build
# under node and of the x86-64 build, for the same seeds in every mode, game line for game line
# (the summary line is left out: it carries wall-clock time).
#   same_games.sh NODE_PROGRAM DESKTOP_NETCORD UI_DIR ASSET_DIR
# The node form reads the same files as the desktop: the UI art (the menus' layout) and the
# packaged configuration, from the folders given.
set -euo pipefail
node_program=$1
desktop=$2
export NETCORD_UI_DIR=$3 NETCORD_ASSET_DIR=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=(
  "--seed 11 --matches 8"
  "--seed 12 --matches 6 --difficulty hard --skill 0.9"
  "--seed 13 --matches 6 --difficulty medium --skill 0.4"
  "--seed 14 --matches 16 --mode league"
  "--seed 15 --matches 8 --mode tournament --type friendly"
  "--seed 16 --matches 8 --mode tournament --type olympics --skill 0.8"
)
games=0
different=0
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086
  "$desktop" sim $run --json --data-dir "$work/desktop" | head -n -1 >"$work/desktop.jsonl"
  # shellcheck disable=SC2086
  node "$node_program" sim $run --json --data-dir "$work/web" | head -n -1 >"$work/web.jsonl"
  rm -rf "${work:?}/desktop" "${work:?}/web"
  count=$(wc -l <"$work/desktop.jsonl")
  if [ "$count" -eq 0 ]; then
    echo "sim $run: the desktop build played no game"
    different=$((different + 1))
  elif cmp -s "$work/desktop.jsonl" "$work/web.jsonl"; then
    echo "sim $run: $count games identical"
    games=$((games + count))
  else
    echo "sim $run: the builds play different games:"
    diff "$work/desktop.jsonl" "$work/web.jsonl" | cut -c 1-300 | head -n 6 || true
    different=$((different + 1))
  fi
done
if [ "$different" -ne 0 ]; then
  echo "$different of ${#runs[@]} sim runs differ between the browser build and x86-64"
  exit 1
fi
echo "the browser build and x86-64 play the same $games games"
