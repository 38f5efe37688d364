# Shared by the end-to-end scripts: the real binary in a window under Xvfb, driven with xdotool.
# Source it, call e2e_setup "$@", then run_session with the session's steps on standard input;
# they run once the program's window is up and use press, await_state, skip_opening, colours and
# wait_exit. Nothing here sleeps for a screen: the program writes what it is doing to a state
# file (QUIVENTA_STATE_FILE: "mode 320x200", "wait N frame H" when it waits for a key, with the
# hash of the picture, "poll N" when it plays), and the steps wait for the line they need.

# e2e_setup BINARY BUILD_DIR: a scratch directory, quiet audio to a file, a settings file of its
# own with the skippable opening (E2E_OPENING=whole keeps it whole), and, for the sanitizer
# build, memory errors checked but not leaks: SDL loads system libraries at run time (D-Bus,
# udev, Mesa) and unloads them when it quits, and what they leave behind then shows as leaks of
# unknown modules that no suppression can name. The same code runs headless in the unit tests,
# which check for leaks.
#
#
# The game closes its sound device while the speaker rests and opens it again for the next
# sound, and SDL's disk driver starts its file afresh at each opening; so the driver writes into
# a pipe, and one reader appends what comes through it to audio.raw. The reader holds the pipe
# open for writing too, so it never sees an end and a new opening never waits for it.
e2e_setup() {
  binary=$1
  build=$2
  work=$(mktemp -d)
  trap 'e2e_cleanup' EXIT
  mkfifo "$work/audio.fifo"
  cat <>"$work/audio.fifo" >>"$work/audio.raw" &
  audio_reader=$!
  export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.fifo
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  export QUIVENTA_STATE_FILE=$work/state
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  export E2E_LIB="${BASH_SOURCE[0]}"
  mkdir -p "$work/config/quiventa"
  echo "opening = ${E2E_OPENING:-skippable}" >"$work/config/quiventa/settings.conf"
}

e2e_cleanup() {
  kill "$audio_reader" 2>/dev/null
  wait "$audio_reader" 2>/dev/null
  rm -rf "$work"
}

# audio_heard: once the program has ended, the notes it sounded into $work/heard, one line each
# (see speaker_notes.awk); fails when it wrote no sound at all.
audio_heard() {
  audio_written
  [ -s "$work/audio.raw" ] || { echo "no audio was written"; exit 1; }
  od -An -v -t d2 -w2 "$work/audio.raw" |
    awk -v rate=48000 -f "$(dirname "$E2E_LIB")/speaker_notes.awk" >"$work/heard"
}

# audio_written: once the program has closed its sound device, waits until all it wrote is in
# audio.raw: a mark written into the pipe after it comes through after it, and is then cut off.
audio_written() {
  local mark=QUIVENTA-AUDIO-END
  printf '%s' "$mark" >"$work/audio.fifo"
  for _ in $(seq 200); do
    if [ "$(tail -c ${#mark} "$work/audio.raw" 2>/dev/null)" = "$mark" ]; then
      truncate -s -${#mark} "$work/audio.raw"
      return 0
    fi
    sleep 0.1
  done
  echo "the sound's reader never passed the end mark on"; exit 1
}

# settings LINE...: the run's settings file holds these lines (and the opening's choice).
settings() {
  printf '%s\n' "opening = ${E2E_OPENING:-skippable}" "$@" >"$work/config/quiventa/settings.conf"
}

# run_session < STEPS: under a fresh Xvfb of its own (lib/with_display.sh), starts the program
# in the build dir, waits for its window, then runs STEPS.
run_session() {
  { printf 'set -u\nsource "$E2E_LIB"\nstart_quiventa "$@"\n'; cat; } >"$work/session.sh"
  local status=0
  bash "$(dirname "$E2E_LIB")/with_display.sh" bash "$work/session.sh" "$build" "$binary" "$work" ||
    status=$?
  if [ "$status" -ne 0 ]; then
    echo "session failed"
    echo "--- the program's standard error:"; cat "$work/err" 2>/dev/null
    echo "--- its last states:"; tail -n 5 "$work/state" 2>/dev/null
    exit 1
  fi
}

# Inside a session: start the program in the build dir (with the options in E2E_ARGS) and wait
# for its window; with E2E_WM set, that window manager first, once it has taken the screen.
start_quiventa() {
  out=$3
  if [ -n "${E2E_WM:-}" ] && [ -z "${wm_pid:-}" ]; then
    "$E2E_WM" >"$out/wm.log" 2>&1 &
    wm_pid=$!
    await_window_manager || { echo "the window manager $E2E_WM did not start:"; cat "$out/wm.log"; exit 1; }
  fi
  cd "$1" || exit 1
  : >"$out/state"
  seen=0
  # shellcheck disable=SC2086 # the options are words
  "$2" ${E2E_ARGS:-} >"$out/out" 2>"$out/err" &
  pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name '^QUIVENTA$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    alive || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "no window appeared on display $DISPLAY"
    xdpyinfo >/dev/null 2>&1 || echo "the display does not answer"
    kill "$pid" 2>/dev/null
    exit 1
  fi
}

# await_window_manager: until the manager has made its first windows on the fresh display (it
# takes the root window before that), up to 30 s.
await_window_manager() {
  for _ in $(seq 300); do
    xwininfo -root -children 2>/dev/null | grep -qE '^ +[1-9][0-9]* child' && return 0
    sleep 0.1
  done
  return 1
}

press() { xdotool key --window "$window" "$@"; }
alive() { kill -0 "$pid" 2>/dev/null; }
# colours NAME: takes a screenshot NAME.png and prints how many colours it holds.
colours() { import -window root "$out/$1.png" && convert "$out/$1.png" -format '%k' info:; }

# await_state PATTERN [SECONDS]: waits until the program states a line matching PATTERN (an
# extended regular expression) after the last one awaited, up to SECONDS (60 unless told).
await_state() {
  local line number
  for _ in $(seq $((${2:-60} * 10))); do
    line=$(tail -n +$((seen + 1)) "$out/state" | grep -n -m 1 -E "$1")
    if [ -n "$line" ]; then
      number=${line%%:*}
      seen=$((seen + number))
      return 0
    fi
    alive || { echo "the program ended while waiting for \"$1\""; return 1; }
    sleep 0.1
  done
  echo "never stated \"$1\"; its last states:"
  tail -n 5 "$out/state"
  return 1
}

# press_and_await KEY PATTERN: presses KEY, then waits for PATTERN.
press_and_await() {
  press "$1" && await_state "$2"
}

# skip_opening: with the skippable opening, a key at each of its pictures brings the menu.
skip_opening() {
  await_state '^mode 640x480' || exit 1
  press space
  await_state '^mode 320x400' || exit 1
  press space
  await_state '^mode 320x200' || exit 1
  press space
  await_state '^wait ' || exit 1
}

# wait_exit WHAT: waits up to 30 s for the program to end after WHAT, and keeps its status.
wait_exit() {
  for _ in $(seq 300); do
    alive || break
    sleep 0.1
  done
  if alive; then echo "still running after $1"; kill -9 "$pid"; exit 1; fi
  wait "$pid"
  echo "$?" >"$out/status"
}

# expect_status N: after the session, the program's exit status must be N.
expect_status() {
  local status
  status=$(cat "$work/status" 2>/dev/null)
  [ "$status" = "$1" ] || { echo "exit status ${status:-none}, expected $1"; cat "$work/err"; exit 1; }
}
