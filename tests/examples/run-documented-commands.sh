#!/usr/bin/env bash
# Runs every command of README.md, docs/automation.md and docs/running.md that uses a script of docs/examples/,
# exactly as written, from a folder laid out like a fresh clone (docs/ and assets/ beside it),
# with this build's game in place of build/release/freezebrawl (and its examples program in
# place of build/release/freezebrawl-examples). Each must succeed, write what
# it promises (dumps, screenshots) and print nothing on standard error but the game's own
# "running silent" line: the audio libraries are made to fail noisily to prove they stay quiet.
# Then the windowed game without a display must say so in one line and exit 1.
#   run-documented-commands.sh GAME_BINARY SOURCE_DIR EXAMPLES_BINARY
set -uo pipefail
game=$1
src=$2
examples=$3
docs=(README.md docs/automation.md docs/running.md)
silent_line="audio: no audio output device could be opened; running silent"

work=$(mktemp -d "${TMPDIR:-/tmp}/fb-documented.XXXXXX")
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

ln -s "$src/docs" "$work/docs"
ln -s "$src/assets" "$work/assets"
mkdir -p "$work/home"
# A machine's own display, sound settings and saved progress stay out of it.
export HOME="$work/home"
unset XDG_DATA_HOME ALSOFT_DRIVERS ALSOFT_LOGLEVEL
printf '[general]\ndrivers = alsa\n[alsa]\ndevice = no_such_pcm_device\n' >"$work/alsoft.conf"
export ALSOFT_CONF="$work/alsoft.conf"
# Mesa's software renderer draws as well on one thread, at less than half the CPU time.
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}

# The documented command lines: inside ``` blocks, naming a script of docs/examples/.
commands=()
for doc in "${docs[@]}"; do
  while IFS= read -r line; do commands+=("$line"); done < <(
    awk '/^```/ { inside = !inside; next } inside && /docs\/examples\//' "$src/$doc")
done
[ ${#commands[@]} -gt 0 ] || fail "no documented command uses docs/examples/"

# Every example is shown somewhere.
for example in "$src"/docs/examples/*; do
  name=docs/examples/$(basename "$example")
  grep -qF "$name" <<<"$(printf '%s\n' "${commands[@]}")" || fail "$name is used by no command in ${docs[*]}"
done

run=0
declare -A seen
for line in "${commands[@]}"; do
  [ -z "${seen[$line]:-}" ] || continue  # shown in both documents: once is enough
  seen[$line]=1
  run=$((run + 1))
  read -ra words <<<"${line%%#*}"  # a trailing "# ..." is the doc's comment
  vars=()
  while [ ${#words[@]} -gt 0 ] && [[ ${words[0]} =~ ^[A-Z_]+= ]]; do
    vars+=("${words[0]}")
    words=("${words[@]:1}")
  done
  # A display server wrapped around the game (xvfb-run -a ...), where one is installed.
  wrapper=()
  if [ "${words[0]:-}" = xvfb-run ]; then
    while [ ${#words[@]} -gt 0 ] && [[ ${words[0]} != build/release/freezebrawl* ]]; do
      wrapper+=("${words[0]}")
      words=("${words[@]:1}")
    done
    if ! command -v xvfb-run >/dev/null; then
      echo "skipped (xvfb-run is not installed): $line"
      continue
    fi
  fi
  case "${words[0]:-}" in
    build/release/freezebrawl) program=$game ;;
    build/release/freezebrawl-examples) program=$examples ;;
    *)
      fail "not a command of the game: $line"
      continue
      ;;
  esac
  args=("${words[@]:1}")
  # Sanitizer builds: Mesa leaks a little at exit from a module it has already unloaded, which
  # no suppression can name, so runs with a window do without leak checking (as GL tests do).
  grep -qx -- --headless <<<"$(printf '%s\n' "${args[@]}")" || vars+=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
  dir="$work/run$run"
  mkdir -p "$dir"
  (cd "$work" && env "${vars[@]}" timeout 120 "${wrapper[@]}" "$program" "${args[@]}" >"$dir/stdout" 2>"$dir/stderr")
  code=$?
  [ $code -eq 0 ] || fail "exit code $code: $line"
  if grep -vxF "$silent_line" "$dir/stderr" >"$dir/unexpected"; then
    fail "printed more than the game's own lines: $line"
    sed 's/^/    /' "$dir/unexpected"
  fi
  # What the command promises: its dumps, and the screenshots its script asks for.
  for ((i = 0; i < ${#args[@]}; ++i)); do
    if [ "${args[i]}" = --out ]; then
      out="$work/${args[i + 1]}"
      if [ ! -s "$out" ] || grep -qv '^{' "$out"; then fail "no dump lines in ${args[i + 1]}: $line"; fi
      grep -q '"automation: ' "$out" && fail "the script reported a fault: $(grep -o '"automation: [^"]*' "$out" | head -1)"
      rm -f "$out"
    fi
    if [ "${args[i]}" = --script ]; then
      for shot in $(grep -o '"cmd": *"screenshot", *"file": *"[^"]*"' "$src/${args[i + 1]}" | sed 's/.*"file": *"//; s/"$//'); do
        if [ "$(head -c 4 "$work/$shot" 2>/dev/null | tail -c 3)" != PNG ]; then fail "no screenshot $shot: $line"; fi
        rm -f "$work/$shot"
      done
    fi
  done
done
echo "ran $run documented commands"

# The windowed game without a display: one line that says what it needs and what to do instead.
for quiet in "" --quiet; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 60 "$game" $quiet \
    --data-dir "$work/nodisplay" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
  code=$?
  [ $code -eq 1 ] || fail "without a display ${quiet:-(not quiet)}: exit code $code, expected 1"
  if [ "$(wc -l <"$work/nodisplay.err")" -ne 1 ] || ! grep -q -- "--headless" "$work/nodisplay.err" ||
     ! grep -q "SDL_VIDEODRIVER=offscreen" "$work/nodisplay.err"; then
    fail "without a display ${quiet:-(not quiet)} the game should print one line naming --headless and SDL_VIDEODRIVER=offscreen; it printed:"
    sed 's/^/    /' "$work/nodisplay.err"
  fi
done

if [ $failures -eq 0 ]; then
  rm -rf "$work"
  echo "all documented commands work"
  exit 0
fi
echo "$failures failure(s); the runs are in $work"
exit 1
