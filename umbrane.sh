#!/usr/bin/env bash
# Sets up a Debian 12 machine for Umbrane, builds the game with its data, then plays or tests.
#   ./umbrane.sh play   build and start the game
#   ./umbrane.sh test   build and run the whole test suite (also under the sanitizers)
#   ./umbrane.sh whole  build and play the whole game by the controls in one run (half an hour or more)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake g++ make pkg-config
  libbullet-dev libsnappy-dev libglfw3-dev libsdl1.2-dev libsdl-mixer1.2-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libfreetype-dev fonts-dejavu-core fonts-dejavu-extra libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev xvfb xauth x11-apps imagemagick xdotool
)
JOBS=$(nproc)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

build() { # build folder, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# With a test on every core, Mesa's software renderer gets two threads a test: a frame waits for
# its slowest thread, and with more threads than cores that wait outweighs the shared work (measured
# with twelve play routes side by side: 15 % less time than one thread per core each).
# What failed is gathered in the build folder's failed-tests.txt, which ends the output.
run_tests() { # build folder, extra ctest arguments...
  local dir=$1
  shift
  local status=0
  (cd "$dir" && SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x800x24" \
     ctest -j "$JOBS" --output-on-failure --timeout 300 "$@") || status=1
  local failed=$dir/Testing/Temporary/LastTestsFailed.log
  if [ -f "$failed" ]; then
    cat "$failed" >>"$dir/failed-tests.txt"
    rm -f "$failed"
  fi
  return "$status"
}

sanitized_tests() { # extra ctest arguments...
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize "$@"
}

case "${1:-}" in
  play)
    install_packages
    build build
    cd build/game && exec ./umbrane
    ;;
  test)
    install_packages
    build build
    # The tests run again with AddressSanitizer and UndefinedBehaviorSanitizer. That build compiles
    # while the plain suite runs, and its suite runs beside the plain one's last minutes. It leaves
    # out the play routes: nine tenths of a route is Mesa drawing frames, which the sanitizers do
    # not look into, while the chapters' walk-throughs run the same game code under them in a
    # fraction of the time. Its output is shown once it is over, so that the lines do not interleave.
    # The desktop tests play the real game in real time, so both builds run theirs last, with the
    # machine otherwise idle: on a busy one the game falls behind the clock of the test.
    sanitize_log=build/sanitize.log
    rm -f build/failed-tests.txt build-sanitize/failed-tests.txt
    (build build-sanitize -DUMBRANE_SANITIZE=ON -DUMBRANE_BENCH=OFF &&
       sanitized_tests -LE '^(play|desktop|whole)$') >"$sanitize_log" 2>&1 &
    sanitized=$!
    status=0
    run_tests build -LE '^(desktop|whole)$' || status=1
    wait "$sanitized" || status=1
    sanitized_tests -L '^desktop$' >>"$sanitize_log" 2>&1 &
    sanitized=$!
    run_tests build -L '^desktop$' || status=1
    wait "$sanitized" || status=1
    echo "--- with AddressSanitizer and UndefinedBehaviorSanitizer"
    cat "$sanitize_log"
    # The last lines are what a CI page shows: name what failed in either run there.
    for dir in build build-sanitize; do
      [ -s "$dir/failed-tests.txt" ] && { echo "--- failed in $dir:"; cat "$dir/failed-tests.txt"; }
    done
    [ "$status" -eq 0 ] && echo "--- both runs passed" || echo "--- FAILED (see above)"
    exit "$status"
    ;;
  whole)
    # Every chapter's play route in turn on one game, from New game to the black ending: as long as
    # all the routes together, so the suite leaves it out (its label) and it runs on its own.
    install_packages
    build build
    rm -f build/failed-tests.txt
    run_tests build -L '^whole$'
    ;;
  *)
    echo "usage: $0 play|test|whole" >&2
    exit 2
    ;;
esac
