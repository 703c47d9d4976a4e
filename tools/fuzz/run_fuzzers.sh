#!/bin/sh
# Runs every fuzz target in turn for DURATION seconds on all cores, at the lowest priority, then
# prints each target's count of inputs tried and its findings.
#
# tools/fuzz/run_fuzzers.sh DURATION [TARGET ...]
#
# Needs the normal build's game folder (build/game) for the seeds and the data the targets read.
# Makes the clang/libFuzzer build in build-fuzz; the corpora grow in build-fuzz/corpus/TARGET and
# the findings land in build-fuzz/findings/TARGET. A finding is reproduced by running its target
# on the file: build-fuzz/tools/fuzz/fuzz_TARGET FILE. Kept findings go under tests/fuzz/findings.
set -eu
if [ $# -lt 1 ]; then
    echo "usage: $0 DURATION [tga config language scene run]" >&2
    exit 2
fi
duration=$1
shift
targets=${*:-tga config language scene run}
root=$(cd "$(dirname "$0")/../.." && pwd)
game=$root/build/game
fuzz=$root/build-fuzz
cores=$(nproc)
if [ ! -d "$game/maps" ]; then
    echo "build the game first: $game is missing" >&2
    exit 1
fi

cmake -S "$root" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DUMBRANE_FUZZ=ON -DUMBRANE_TESTS=OFF -DUMBRANE_BENCH=OFF >/dev/null
nice -n 19 cmake --build "$fuzz" --target fuzzers -j "$cores" >/dev/null

seeds=$fuzz/seeds
rm -rf "$seeds"
"$root/tools/fuzz/make_seeds.sh" "$game" "$seeds" "$fuzz/tools/fuzz/fuzz_seeds"

export SDL_AUDIODRIVER=dummy
export UMBRANE_GAME_FOLDER=$game
for target in $targets; do
    corpus=$fuzz/corpus/$target
    findings=$fuzz/findings/$target
    log=$fuzz/logs/$target.log
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    # Each target works in its own folder: the fork mode leaves its temporary files there.
    work=$fuzz/work/$target
    mkdir -p "$work"
    (cd "$work" && nice -n 19 "$fuzz/tools/fuzz/fuzz_$target" -fork="$cores" -max_total_time="$duration" \
        -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=30 -rss_limit_mb=4096 -report_slow_units=60 \
        -close_fd_mask=1 -artifact_prefix="$findings/" "$corpus" "$seeds/$target" >"$log" 2>&1) || true
done

# Crashes, leaks, timeouts and running out of memory are findings; a slow unit is only reported,
# since on a busy machine the lowest priority can make any input slow.
echo "target    inputs       findings  slow"
for target in $targets; do
    log=$fuzz/logs/$target.log
    # The fork mode's status lines begin with the total of inputs run so far: "#1234: cov: ...".
    inputs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
    found=$(find "$fuzz/findings/$target" -type f ! -name 'slow-unit-*' | wc -l)
    slow=$(find "$fuzz/findings/$target" -type f -name 'slow-unit-*' | wc -l)
    printf '%-9s %-12s %-9s %s\n' "$target" "${inputs:-0}" "$found" "$slow"
    find "$fuzz/findings/$target" -type f ! -name 'slow-unit-*' -exec echo "          {}" \;
done
