#!/usr/bin/env bash
# Runs one console scenario: NAME.txt is fed to `escape console`, and what it prints must equal
# NAME.out. A line "#--- restart" ends the run (as if the app was closed) and starts a new one on
# the same progress file; each run's output ends with "exit STATUS".
# A line "#options: ..." gives console options; @DIR@ stands for a fresh temporary folder.
# A third argument WxH plays every run on a screen of that shape (`screen W H` first): the same
# taps must give the same output in every layout.
set -u
escape=$1 script=$2 screen=${3:-}
expected=${script%.txt}.out
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

options=$(sed -n 's/^#options: //p' "$script" | head -n 1)
options=${options//@DIR@/$dir}

actual=$dir/actual.out
first=""
[ -n "$screen" ] && first="screen ${screen/x/ }"
part=0
[ -n "$first" ] && printf '%s\n' "$first" > "$dir/part0" || : > "$dir/part0"
while IFS= read -r line || [ -n "$line" ]; do
  if [ "$line" = "#--- restart" ]; then
    part=$((part + 1))
    [ -n "$first" ] && printf '%s\n' "$first" > "$dir/part$part" || : > "$dir/part$part"
  else
    printf '%s\n' "$line" >> "$dir/part$part"
  fi
done < "$script"

: > "$actual"
for i in $(seq 0 "$part"); do
  # shellcheck disable=SC2086
  "$escape" console $options < "$dir/part$i" >> "$actual" 2>&1
  echo "exit $?" >> "$actual"
done

if ! diff -u "$expected" "$actual"; then
  echo "scenario $(basename "$script") differs from $(basename "$expected") (diff above)"
  exit 1
fi
