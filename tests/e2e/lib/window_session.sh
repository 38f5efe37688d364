# Shared by the end-to-end scripts: the real binary in a window under Xvfb, driven with xdotool.
# Source it, call e2e_setup "$@", then run_session with the session's steps on standard input;
# they run once the program's window is up and use press, alive, colours and wait_exit.

# e2e_setup BINARY BUILD_DIR: a scratch directory, quiet audio to a file, a settings file of its
# own, and, for the sanitizer build, memory errors checked but not leaks: SDL loads system
# libraries at run time (D-Bus, udev, Mesa) and unloads them when it quits, and what they leave
# behind then shows as leaks of unknown modules that no suppression can name. The same code runs
# headless in the unit tests, which check for leaks.
e2e_setup() {
  binary=$1
  build=$2
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw
  export XDG_CONFIG_HOME=$work/config
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  export E2E_LIB="${BASH_SOURCE[0]}"
}

# run_session < STEPS: under a fresh Xvfb, starts the program in the build dir, waits for its
# window, then runs STEPS. E2E_DEPTH sets the screen's colour depth (24 unless told).
run_session() {
  { printf 'set -u\nsource "$E2E_LIB"\nstart_quiventa "$@"\n'; cat; } >"$work/session.sh"
  xvfb-run -a -s "-screen 0 1024x768x${E2E_DEPTH:-24}" bash "$work/session.sh" "$build" "$binary" "$work" || {
    echo "session failed"; cat "$work/err" 2>/dev/null; exit 1; }
}

# Inside a session: start the program in the build dir and wait for its window; with E2E_WM set,
# that window manager first.
start_quiventa() {
  out=$3
  if [ -n "${E2E_WM:-}" ]; then
    "$E2E_WM" >/dev/null 2>&1 &
    sleep 1
  fi
  cd "$1" || exit 1
  "$2" >"$out/out" 2>"$out/err" &
  pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^QUIVENTA$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then echo "no window appeared"; kill "$pid"; exit 1; fi
}

press() { xdotool key --window "$window" "$@"; }
alive() { kill -0 "$pid" 2>/dev/null; }
# colours NAME: takes a screenshot NAME.png and prints how many colours it holds.
colours() { import -window root "$out/$1.png" && convert "$out/$1.png" -format '%k' info:; }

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
