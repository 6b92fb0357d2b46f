#!/usr/bin/env bash
# The test tools refuse what they cannot run as asked: every bad option is an error with a
# word on stderr and status 2, and a --dir they did not make (a real save folder) is left as it
# was, byte for byte.
#   tool-options-test.sh RANDOM_PLAYER SAVE_KILL
set -uo pipefail
random_player=$1 save_kill=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# tool, options, what stderr must say
bad_options=(
  "$random_player|--steps abc|--steps"
  "$random_player|--steps 0|--steps"
  "$random_player|--steps -5|--steps"
  "$random_player|--steps 12x|--steps"
  "$random_player|--seed -1|--seed"
  "$random_player|--progress 0|--progress"
  "$random_player|--max-step-ms 0|--max-step-ms"
  "$random_player|--platform tv|--platform"
  "$random_player|--screen 640|--screen"
  "$random_player|--steps|--steps"
  "$random_player|--unknown|--unknown"
  "$random_player|extra|extra"
  "$save_kill|--kills abc|--kills"
  "$save_kill|--kills 0|--kills"
  "$save_kill|--kills -3|--kills"
  "$save_kill|--seed 1e3|--seed"
  "$save_kill|--no-mounts=maybe|--no-mounts"
  "$save_kill|--unknown|--unknown"
)
for case in "${bad_options[@]}"; do
  IFS='|' read -r tool options says <<<"$case"
  # shellcheck disable=SC2086
  "$tool" $options --dir "$scratch/never" >"$scratch/out" 2>"$scratch/err"
  status=$?
  if [ "$status" -ne 2 ] || ! grep -q -- "$says" "$scratch/err"; then
    echo "FAIL: $(basename "$tool") $options: status $status, stderr: $(cat "$scratch/err")"
    failed=1
  fi
  if [ -e "$scratch/never" ]; then
    echo "FAIL: $(basename "$tool") $options made its folder before refusing"
    failed=1
    rm -rf "$scratch/never"
  fi
done

# A folder holding a save (a player's own), a file and a link to the save folder: refused,
# untouched.
mkdir -p "$scratch/player"
printf '{"gold":1234}' >"$scratch/player/GlobalGameInformation_0.json"
touch "$scratch/a-file"
ln -s "$scratch/player" "$scratch/a-link"
for tool in "$random_player" "$save_kill"; do
  for dir in "$scratch/player" "$scratch/a-file" "$scratch/a-link"; do
    "$tool" --dir "$dir" >"$scratch/out" 2>"$scratch/err"
    status=$?
    if [ "$status" -ne 2 ] || ! grep -q "refusing" "$scratch/err"; then
      echo "FAIL: $(basename "$tool") --dir $dir: status $status, stderr: $(cat "$scratch/err")"
      failed=1
    fi
    if [ "$(cat "$scratch/player/GlobalGameInformation_0.json")" != '{"gold":1234}' ] ||
       [ "$(ls -A "$scratch/player")" != GlobalGameInformation_0.json ] || [ ! -f "$scratch/a-file" ]; then
      echo "FAIL: $(basename "$tool") --dir $dir touched what it refused"
      failed=1
    fi
  done
done

# A folder an earlier, killed run left (its mark and a leftover) is the tool's to take again;
# it goes at the end.
mkdir -p "$scratch/left"
echo random-player >"$scratch/left/.quillmere-tool-folder"
echo leftover >"$scratch/left/GlobalGameInformation_0.json.bad-1"
if ! "$random_player" --steps 30 --dir "$scratch/left" >"$scratch/out" 2>&1; then
  echo "FAIL: random-player did not take back its own folder: $(cat "$scratch/out")"
  failed=1
fi
if [ -e "$scratch/left" ]; then
  echo "FAIL: random-player left its own folder behind"
  failed=1
fi
[ "$failed" = 0 ] && echo "tool options: every case refused as it should"
exit "$failed"
