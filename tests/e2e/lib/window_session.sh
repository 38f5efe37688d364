# Shared by the end-to-end scripts: the real binary in a window under Xvfb, driven with xdotool.
# Source it, then call e2e_setup "$@" and run_session SCRIPT; SCRIPT sources it too and uses
# start_quiventa, press, alive, colours and wait_exit.

# e2e_setup BINARY BUILD_DIR: a scratch directory, quiet audio to a file, and leak suppressions
# for the system libraries SDL opens (the sanitizer build).
e2e_setup() {
  binary=$1
  build=$2
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw
  printf 'leak:libdbus-1.so\nleak:libubsan.so\n' >"$work/lsan.supp"
  export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"
  export E2E_LIB="${BASH_SOURCE[0]}"
}

# run_session SCRIPT: runs SCRIPT under a fresh Xvfb with the build dir, binary and scratch dir.
run_session() {
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$1" "$build" "$binary" "$work" || {
    echo "session failed"; cat "$work/err" 2>/dev/null; exit 1; }
}

# Inside a session: start the program in the build dir and wait for its window.
start_quiventa() {
  out=$3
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
