#!/usr/bin/env bash
# The Wine session of one test run: an Xvfb display and a fresh Wine prefix of its own, with
# the fonts the program's windows ask for. Made before the Windows tests and removed after.
#
#   wine_session.sh start DIR      make DIR, start the display, the prefix and its wineserver
#   wine_session.sh run DIR CMD... run CMD (a Wine loader and a program) in that session
#   wine_session.sh stop DIR       end the wineserver and the display, remove DIR
set -euo pipefail

action=$1
dir=$2
shift 2

wine_dir=/usr/lib/wine
wineserver=$wine_dir/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
loader=$wine_dir/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)

start() {
  rm -rf "$dir"
  mkdir -p "$dir"
  # A display of our own on a free number; Xvfb writes the number it took.
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  [ -s "$dir/display" ] || { echo "wine_session: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
  cat >"$dir/env" <<ENV
export DISPLAY=:$(tr -d '\n' <"$dir/display")
export WINEPREFIX="$dir/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LUMENFIELD_WINE_SESSION="$dir"
ENV
  # shellcheck disable=SC1091
  source "$dir/env"
  # One wineserver for the whole run, so that each test does not start its own.
  mkdir -p "$WINEPREFIX"
  "$wineserver" -p </dev/null >"$dir/wineserver.log" 2>&1
  "$loader" wineboot -i >"$dir/wineboot.log" 2>&1
  # A fresh prefix has no fonts of its own: the faces the windows use, their stand-ins,
  # and what Wine draws its title bars and controls with.
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  for f in /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf \
           /usr/share/fonts/truetype/liberation/LiberationSansNarrow-*.ttf \
           /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
           /usr/share/wine/fonts/marlett.ttf; do
    [ -f "$f" ] && cp "$f" "$fonts/"
  done
  # Wine draws the title bars itself (no window manager runs), so screenshots show them.
  "$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  # The shell's browser: a recorder that notes each address it is given.
  cat >"$dir/browser" <<'SH'
#!/bin/sh
printf '%s\n' "$1" >>"$(dirname "$0")/browser.log"
SH
  chmod +x "$dir/browser"
  "$loader" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$dir/browser" /f \
    >/dev/null 2>&1
  # A crash must fail the test, not wait for someone to close Wine's crash dialog.
  "$loader" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1
}

stop() {
  if [ -f "$dir/env" ]; then
    # shellcheck disable=SC1091
    source "$dir/env"
    "$wineserver" -k 2>/dev/null || true
  fi
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
  fi
  rm -rf "$dir"
}

case $action in
  start) start ;;
  stop) stop ;;
  run)
    # shellcheck disable=SC1091
    source "$dir/env"
    exec "$@"
    ;;
  *) echo "usage: $0 start|run|stop DIR [CMD...]" >&2; exit 2 ;;
esac
