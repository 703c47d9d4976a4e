#!/usr/bin/env bash
# The real game under Xvfb for DURATION seconds (30 minutes by default), driven with xdotool through
# the menus and chapter 1: walking, jumping, carrying, passing the save point, waiting in the dark
# where the sleepers hunt (and dying there, to come back at the save), pausing, going back to the
# menu, continuing from the save, changing an option, opening the other panels. Every 10 seconds it
# samples the resident memory and the frame rate the game prints ("FPS: N" once a second).
# It fails on a crash, on memory more than 10 % above its level once the first five minutes (or the
# first third of a shorter run) are over, or on a stuck frame (no frame-rate line, or 0, for a sample).
#   tools/soak/soak.sh [DURATION]        GAME_DIR=... to soak another build's game folder
# Each round then opens one more chapter from the chapter list (all of them are open in the soak's
# own config) and walks, jumps and carries there before going back to the menu.
# Not part of CI. It plays in a folder of its own, so the game folder's config and saves stay as they are.
set -uo pipefail

DURATION=${1:-1800}
GAME_DIR=${GAME_DIR:-$(cd "$(dirname "$0")/../../build/game" && pwd)}
SAMPLE=10
WARMUP=$((DURATION / 3 < 300 ? DURATION / 3 : 300))
WORK=$(mktemp -d /tmp/umbrane-soak-XXXXXX)
LOG=$WORK/game.log
CURVE=$WORK/memory.csv

for entry in "$GAME_DIR"/*; do
  name=$(basename "$entry")
  case $name in
    config.txt | save | achievements.txt) ;;
    *) ln -s "$entry" "$WORK/$name" ;;
  esac
done
cp "$GAME_DIR/config.txt" "$WORK/config.txt"
# Every chapter is open in the chapter list, so that rounds can visit the later chapters too.
sed -i '/^MAGIC_NUMBER /d' "$WORK/config.txt"
[ -n "$(tail -c 1 "$WORK/config.txt")" ] && echo >>"$WORK/config.txt" # the shipped file ends without one
echo "MAGIC_NUMBER 111111111111111" >>"$WORK/config.txt"

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=":$display"
sleep 2

cd "$WORK" || exit 1
SDL_AUDIODRIVER=dummy stdbuf -oL ./umbrane >"$LOG" 2>&1 &
GAME=$!
DRIVER=

finish() {
  [ -n "$DRIVER" ] && kill "$DRIVER" 2>/dev/null
  kill "$GAME" 2>/dev/null
  wait "$GAME" 2>/dev/null
  kill "$XVFB" 2>/dev/null
}
trap finish EXIT

WINDOW=
for _ in $(seq 1 30); do
  WINDOW=$(xdotool search --name '^Umbrane$' 2>/dev/null | head -1)
  [ -n "$WINDOW" ] && break
  sleep 1
done
if [ -z "$WINDOW" ]; then
  echo "soak: FAIL - the game window never opened"; tail -20 "$LOG"; exit 1
fi

# Input, in the window's own coordinates (1280x800, y down).
# Real (XTEST) events to the focused window: synthetic ones sent to a window are ignored by GLFW.
# Keys are held a little: the game polls some of them once a frame, and a tap can fall between frames.
focus() { xdotool windowraise "$WINDOW" windowfocus "$WINDOW" mousemove 640 400 2>/dev/null; }
key() { xdotool key --delay 150 "$@" 2>/dev/null; }
hold() { # KEY SECONDS
  xdotool keydown "$1" 2>/dev/null; sleep "$2"; xdotool keyup "$1" 2>/dev/null
}
click() { # X Y
  xdotool mousemove "$1" "$2" mousedown 1 2>/dev/null; sleep 0.15; xdotool mouseup 1 2>/dev/null
  sleep 0.4
}
carry() { # X Y SECONDS: point at something, hold the button, walk a little, let go
  xdotool mousemove "$1" "$2" mousedown 1 2>/dev/null
  hold d 1; sleep "$3"; xdotool mouseup 1 2>/dev/null
}
shot() { import -window root "$WORK/$1.png" 2>/dev/null; }

# Where the menus' rows stand on the screen.
MENU_X=1050; FIRST_ROW=268; CHAPTERS_ROW=304; OPTIONS_ROW=340; KEYS_ROW=376; CONTROLS_ROW=412
PAUSE_X=1070; RESUME_ROW=268; BACK_ROW=340
VSYNC_Y=336; VSYNC_ON_X=210; VSYNC_OFF_X=296
# The chapter list: chapter N's row, and the chapters the rounds visit in turn.
CHAPTER_X=250; chapter_row() { echo $((163 + ($1 - 1) * 26)); }
VISITS=(8 9 10 11 12 13 14 15 2 3 4 5 6 7)

visit() { # N: a chapter from the list, walked and jumped in, then back to the menu
  local chapter=${VISITS[$((($1 - 1) % ${#VISITS[@]}))]}
  click $CHAPTER_X "$(chapter_row "$chapter")"
  sleep 30                                             # its intro and set-up
  shot "chapter$chapter"
  hold d 4; hold w 0.3; hold a 2; hold w 0.3; hold d 2
  carry 700 380 1
  key Escape; sleep 1; click $PAUSE_X $BACK_ROW; sleep 6
}

round() { # N
  focus
  hold space 0.3; sleep 8                              # the start text, then the menu
  [ "$1" -eq 1 ] && shot menu
  click $MENU_X $FIRST_ROW                             # New game, later Continue
  for _ in $(seq 1 25); do hold space 0.3; sleep 1; done # the story lines, a key each
  [ "$1" -eq 1 ] && shot chapter
  sleep 70                                             # the opening talk holds the controls
  hold d 6; hold w 0.3; hold d 2; hold w 0.3          # walk east, jump
  carry 700 380 2
  hold a 2; hold w 0.3; hold d 14                      # on past the save point to the hall
  sleep 60                                             # the sleepers wake; wait for them in the dark
  [ "$1" -eq 1 ] && shot hall
  hold d 3; hold w 0.3
  key Escape; sleep 1; [ "$1" -eq 1 ] && shot pause
  click $PAUSE_X $RESUME_ROW; sleep 3
  hold d 3
  key Escape; sleep 1; click $PAUSE_X $BACK_ROW; sleep 6 # back to the menu
  click $MENU_X $OPTIONS_ROW; sleep 1
  click $VSYNC_OFF_X $VSYNC_Y; sleep 1; click $VSYNC_ON_X $VSYNC_Y; sleep 1
  [ "$1" -eq 1 ] && shot options
  click $MENU_X $CONTROLS_ROW; sleep 1
  click $MENU_X $KEYS_ROW; sleep 1
  click $MENU_X $CHAPTERS_ROW; sleep 1
  visit "$1"
}

drive() {
  local n=1
  while true; do round $n; n=$((n + 1)); done
}
drive >/dev/null 2>&1 &
DRIVER=$!

echo "seconds,rss_kb,fps" >"$CURVE"
start=$(date +%s)
baseline=0
lines_before=0
status=0
reason=""
while true; do
  sleep $SAMPLE
  now=$(($(date +%s) - start))
  if ! kill -0 "$GAME" 2>/dev/null; then
    status=1; reason="the game ended at ${now}s (crash or quit)"; break
  fi
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$GAME/status" 2>/dev/null)
  lines=$(grep -c '^FPS:' "$LOG")
  fps=$(grep '^FPS:' "$LOG" | tail -1 | awk '{print $2}')
  echo "$now,$rss,${fps:-0}" >>"$CURVE"
  echo "soak: ${now}s rss ${rss} kB fps ${fps:-0}"
  if [ "$lines" -le "$lines_before" ] || [ "${fps:-0}" -eq 0 ]; then
    status=1; reason="a stuck frame at ${now}s"; break
  fi
  lines_before=$lines
  if [ "$baseline" -eq 0 ] && [ "$now" -ge "$WARMUP" ]; then
    baseline=$rss
  fi
  if [ "$baseline" -gt 0 ] && [ "$rss" -gt $((baseline + baseline / 10)) ]; then
    status=1; reason="memory grew from ${baseline} kB to ${rss} kB at ${now}s"; break
  fi
  [ "$now" -ge "$DURATION" ] && break
done

deaths=$(awk '/^DEATHS / {print $2}' config.txt | tr -d '\r')
echo "soak: memory at start $(sed -n 2p "$CURVE" | cut -d, -f2) kB, after ${WARMUP}s ${baseline} kB, at the end $(tail -1 "$CURVE" | cut -d, -f2) kB"
echo "soak: frame rate min $(tail -n +2 "$CURVE" | cut -d, -f3 | sort -n | head -1), max $(tail -n +2 "$CURVE" | cut -d, -f3 | sort -n | tail -1); deaths ${deaths:-0}; saves $(ls save 2>/dev/null | wc -l)"
echo "soak: curve, log and pictures in $WORK"
if [ $status -ne 0 ]; then
  echo "soak: FAIL - $reason"; tail -20 "$LOG"; exit 1
fi
echo "soak: PASS"
