#!/usr/bin/env bash
# What a run of the program touches. It is used under strace (steps by keys, the About window
# opened and hidden, a click on a day, Alt+F4), and the trace of all its processes and threads
# then shows that it created, changed or removed no file, connected to nothing but the X
# server and the D-Bus session bus that Qt asks for, made no network socket, started no other
# program and read only shared, read-only system and Qt data (wherever the desktop keeps it)
# and the toolkit's own places in the home folder. Bait files in its home and working folders,
# named as a calendar's settings or data would be, stay unopened, and the folders hold the same
# files afterwards.
# Exits 77 (skipped) when strace is missing or cannot trace here.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$(realpath "$1")

if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "SKIP: strace is missing or cannot trace here (scripts/deps.sh installs it)"
  exit 77
fi

fp=$E2E_TMP/footprint
home=$fp/home       # HOME of the run
runtime=$fp/runtime # XDG_RUNTIME_DIR of the run, made beforehand as a session would have it
work=$fp/work       # its working folder
trace=$fp/trace     # strace writes trace.<pid>, one file for each process and thread
mkdir -p "$home" "$runtime" "$work"
chmod 700 "$runtime"
e2e_start_x

# ---- Allowed lists -------------------------------------------------------------------------
# An entry ending in "/" stands for everything below it, any other for that path alone.
# Paths are taken as given to the call and, for a file opened, as the kernel resolved them.

# What may be opened for reading (found or not) is judged by what it is, not by which desktop
# put it there: shared, read-only system and Qt data is fine wherever a desktop keeps it
# (fonts, icon and cursor themes, locale and X data, the libraries), the user's own files are
# not. A path counts by where it is given and by where the kernel resolved it, so a link out of
# these places (a cursor theme chosen through the alternatives system lands in /etc/X11) is
# judged by where it leads.
read_ok=(
  /usr/                           # the installed system's programs, libraries and shared data:
                                  # Qt's plugins and data, fonts, icon and cursor themes,
                                  # glibc's locales and gconv modules, X data, the time zones
  /lib/x86_64-linux-gnu/          # shared libraries (the loader's path; /lib is /usr/lib)
  /etc/ld.so.cache                # the dynamic loader finding the shared libraries
  /etc/locale.alias               # glibc: /usr/share/locale/locale.alias links here
  /etc/default/locale             # the program: the system locale it formats dates with
  /etc/locale.conf                # the program: the same, where a system keeps it here
  /etc/localtime                  # glibc and Qt: the time zone, for today's date
  /etc/fonts/                     # fontconfig: its configuration
  /etc/X11/                       # X data: cursor themes chosen for the system, X resources
  /etc/alternatives/              # the alternatives system's links to the system's data
  /var/cache/fontconfig/          # fontconfig: the system's font cache
  /sys/devices/system/cpu/        # libgomp (loaded with Qt's libb2) asking glibc the CPU count
  "$(dirname "$app")/"            # Qt looking for plugins in the program's own folder
  # The user's places that the toolkit reads for every program, none of them the program's:
  "$home/.Xdefaults"              # Xlib: the user's X resources (absent here)
  "$home/.Xdefaults-$(uname -n)"  # Xlib: the same for this host (absent here)
  "$home/.icons/"                 # libXcursor: the user's cursor themes (absent here)
  "$home/.local/share/icons/"     # libXcursor: the same, in the XDG place (absent here)
  "$home/.cache/fontconfig/"      # fontconfig: the user's font cache (absent here)
  "$home/.fontconfig/"            # fontconfig: the user's font cache, old place (absent here)
)
# With a sanitizer build only: the AddressSanitizer runtime reads its own process.
asan_read_ok=(
  /proc/self/maps                 # ASan: the memory map, for its shadow memory and reports
  /proc/self/cmdline              # ASan: the command line, for its reports
  /proc/self/environ              # ASan: its options, read before the C library is set up
)

# Files that may be created, opened for writing, renamed, linked or removed. Fontconfig writes
# its own per-user cache when the system's cache in /var/cache/fontconfig is out of date; that
# cache is shared by every program that draws text and is fontconfig's, not the program's.
write_ok=(
  "$home/.cache/fontconfig/"      # fontconfig: the user's font cache and its lock files
)

# Folders that may be made (mkdir); making one that exists changes nothing.
mkdir_ok=(
  "$runtime"                      # Qt (QStandardPaths) making sure XDG_RUNTIME_DIR exists
  "$home/.cache"                  # fontconfig: the place of its user cache
  "$home/.cache/fontconfig/"      # fontconfig: its user cache
)

# Programs that may be started.
exec_ok=(
  "$app"                          # the program itself, started by strace
)

# Socket families that may be made. Never AF_INET or AF_INET6.
socket_ok=(
  AF_UNIX                         # the X server and D-Bus
)

# Socket addresses that may be connected to.
connect_ok=(
  "@/tmp/.X11-unix/X${DISPLAY#:}" # Xlib/xcb: the X server, its abstract socket
  "/tmp/.X11-unix/X${DISPLAY#:}"  # the same as a file, where the abstract one is missing
  "$fp/session_bus"               # Qt's accessibility bridge (AT-SPI, made by its xcb plugin)
                                  # asking the session bus, named below, for the accessibility
                                  # bus; it does not exist
)

# Bait: where a calendar would keep settings, state or data, and a user's own files. None of
# them may be opened at all, whatever the lists above say.
bait=(
  "$home/.config/datora/datora.conf"
  "$home/.config/datora.conf"
  "$home/.config/datorarc"
  "$home/.config/Orlen/datora.conf"
  "$home/.local/share/datora/datora.dat"
  "$home/.local/state/datora/state"
  "$home/.cache/datora/cache"
  "$home/.datora"
  "$home/.datorarc"
  "$home/Documents/calendar.ics"
  "$work/datora.conf"
  "$work/datora.ini"
  "$work/.datora"
)

# ---- The run -------------------------------------------------------------------------------

for file in "${bait[@]}"; do
  mkdir -p "$(dirname "$file")"
  echo "bait $file" >"$file"
done
find "$home" "$runtime" "$work" | sort >"$fp/before"

# A sanitizer build runs without LeakSanitizer, which cannot work under ptrace; the other
# end-to-end tests of the same build check the leaks.
asan=0
libraries=$(ldd "$app" 2>/dev/null || true)
if [[ $libraries == *libasan.so* ]]; then
  asan=1
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi

# The dynamic loader's lookups in the folders of the binary's RUNPATH, which find nothing
# there. An empty entry stands for the working folder: CMake pads the build tree's binary with
# one ":" for each character of the RUNPATH it installs ($ORIGIN:$ORIGIN/../lib), and the
# loader then tries every library in the working folder first. Those lookups are allowed only
# when they find nothing; an entry with $ORIGIN is the program's own.
dynamic=$(readelf -d "$app" 2>/dev/null || true)
runpath=$(printf '%s\n' "$dynamic" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
: >"$fp/runpath_ok"
if [[ $dynamic == *"(RUNPATH)"* || $dynamic == *"(RPATH)"* ]]; then
  case ":$runpath:" in *::*) echo "$work/" >>"$fp/runpath_ok" ;; esac
  IFS=: read -ra runpath_entries <<<"$runpath"
  for entry in "${runpath_entries[@]}"; do
    if [ -n "$entry" ]; then echo "${entry//\$ORIGIN/$(dirname "$app")}/" >>"$fp/runpath_ok"; fi
  done
fi

# The buses are named, not left unset: without a session bus address libdbus runs
# dbus-launch, which where it is installed starts a bus daemon that outlives the program. The
# names lead nowhere, so every attempt shows in the trace.
cd "$work"
e2e_start_app env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
  -u XDG_CONFIG_DIRS -u XDG_DATA_DIRS -u AT_SPI_BUS_ADDRESS -u XAUTHORITY \
  HOME="$home" XDG_RUNTIME_DIR="$runtime" \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$fp/session_bus" \
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$fp/system_bus" \
  strace -f -ff -qq -y -e signal=none -o "$trace" \
  -e trace=chdir,fchdir,open,openat,creat,truncate,mkdir,mkdirat,rmdir,unlink,unlinkat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,execve,socket,connect,bind \
  "$app"
cd - >/dev/null
strace_pid=$E2E_APP_PID

# The main window is the only one of class datora on this private display (slower to come
# under strace than usual); the window helpers then find windows by the process id it names.
find_window() {
  main=$(xdotool search --onlyvisible --classname '^datora$' 2>/dev/null | head -n 1 || true)
  [ -n "$main" ]
}
e2e_poll 30 find_window || fail "no window appeared; output: $(cat "$E2E_TMP/app.log");" \
  "the last calls traced: $(tail -q -n 2 "$trace".* 2>/dev/null | tail -n 10)"
program_pid=$(xdotool getwindowpid "$main")
E2E_APP_PID=$program_pid
# Stopped by the clean-up itself if the test ends early: strace stays while its child runs.
E2E_PIDS+=("$program_pid")
e2e_wait_title "$main" "Orlen's Datora"
xdotool windowactivate --sync "$main"
for step in "h month +1" "n year +1" "m month -1"; do
  read -r key kind delta <<<"$step"
  xdotool key "$key"
  "e2e_step_$kind" "$delta"
  e2e_expect_caption "$main"
done

xdotool key a
about=$(e2e_wait_window_named "About Datora")
e2e_wait_active "$about"
xdotool key alt+F4
e2e_poll 20 e2e_is_hidden "$about" || fail "the About window stayed after Alt+F4"
e2e_wait_active "$main"

# A click on a day of the month shown (cells placed as in e2e_calendar.sh).
first_col=$(date -d "$(printf '%04d-%02d-01' "$E2E_Y" "$E2E_M")" +%w)
day=$((E2E_D == 15 ? 16 : 15))
e2e_click "$main" $((114 + ((day - 1 + first_col) % 7) * 31 + 15)) \
  $((58 + ((day - 1 + first_col) / 7 + 1) * 15 + 7))
E2E_D=$day
e2e_expect_caption "$main"

xdotool key alt+F4
E2E_APP_PID=$strace_pid
e2e_expect_exit 0 "Alt+F4 (through strace)"
e2e_forget_pid "$program_pid"

# ---- The trace -----------------------------------------------------------------------------

ls "$trace".* >/dev/null 2>&1 || fail "strace wrote no trace"
printf '%s\n' "${read_ok[@]}" >"$fp/read_ok"
if [ "$asan" -eq 1 ]; then printf '%s\n' "${asan_read_ok[@]}" >>"$fp/read_ok"; fi
printf '%s\n' "${write_ok[@]}" >"$fp/write_ok"
printf '%s\n' "${mkdir_ok[@]}" >"$fp/mkdir_ok"
printf '%s\n' "${exec_ok[@]}" >"$fp/exec_ok"
printf '%s\n' "${socket_ok[@]}" >"$fp/socket_ok"
printf '%s\n' "${connect_ok[@]}" >"$fp/connect_ok"
printf '%s\n' "${bait[@]}" >"$fp/bait"

# One record a traced call: pid, call, what it does (read, write, mkdir, exec, socket,
# connect, bind), its path or address, the path the kernel resolved for an opened file, the
# result (ok or the error's name), then the line itself. A call that names two paths (rename,
# link, symlink) gives one record for each.
awk '
  function record(kind, target) {
    printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\n", pid, call, kind, target, opened, result, line
  }
  {
    pid = FILENAME; sub(/.*\./, "", pid)
    line = $0
    if (!match(line, /^[a-z0-9_]+\(/)) next
    call = substr(line, 1, RLENGTH - 1)
    args = substr(line, RLENGTH + 1)
    result = line; sub(/.*\) += /, "", result)
    opened = ""
    if (match(result, /^[0-9]+<.*>$/)) opened = substr(result, index(result, "<") + 1, length(result) - index(result, "<") - 1)
    if (result ~ /^-1 /) { split(result, r, " "); result = r[2] } else result = "ok"
    if (call == "socket") { family = args; sub(/,.*/, "", family); record("socket", family); next }
    if (call == "connect" || call == "bind") {
      address = "?"
      if (match(args, /sun_path=@?"[^"]*"/)) {
        address = substr(args, RSTART + 9, RLENGTH - 9); gsub(/"/, "", address)
      } else if (match(args, /sa_family=[A-Z0-9_]+/)) address = substr(args, RSTART + 10, RLENGTH - 10)
      record(call, address); next
    }
    if (call == "open" || call == "openat" || call == "creat") {
      flags = args; sub(/^[^"]*"([^"\\]|\\.)*", /, "", flags); sub(/\).*/, "", flags)
      kind = (call == "creat" || flags ~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/) ? "write" : "read"
    } else if (call == "mkdir" || call == "mkdirat") kind = "mkdir"
    else if (call == "execve") kind = "exec"
    else if (call == "chdir" || call == "fchdir") { record("chdir", args); next }
    else kind = "write"  # truncate, rmdir, unlink, rename, link, symlink and their *at forms
    # Each path, made absolute with the folder descriptor before it, which -y shows as
    # "AT_FDCWD</folder>" or "3</folder>", or else with the working folder: the trace shows
    # any change of it, and none is allowed.
    rest = args; n = 0
    while (match(rest, /((AT_FDCWD|[0-9]+)<[^>]*>, )?"([^"\\]|\\.)*"/)) {
      quoted = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
      path = quoted; sub(/^[^"]*"/, "", path); sub(/"$/, "", path)
      folder = ""
      if (quoted ~ /^(AT_FDCWD|[0-9]+)</) { folder = quoted; sub(/^[^<]*</, "", folder); sub(/>, ".*/, "", folder) }
      if (path !~ /^\//) path = (folder != "" ? folder : work) "/" path
      record(kind, path); n++
      if (kind != "write") break
    }
    if (n == 0) record(kind, "?")
  }' work="$work" "$trace".* >"$fp/records"

# Every record against the lists; prints the lines that break them.
awk -F'\t' -v lists="$fp" -v app="$app" -v work="$work" \
  -v xsocket="/tmp/.X11-unix/X${DISPLAY#:}" '
  # A path without "//", "." and "..", so that no entry can be left through "..".
  function norm(p,   n, pieces, i, k, stack, out) {
    n = split(p, pieces, "/"); k = 0
    for (i = 1; i <= n; i++) {
      if (pieces[i] == "" || pieces[i] == ".") continue
      if (pieces[i] == "..") { if (k > 0) k--; continue }
      stack[++k] = pieces[i]
    }
    out = ""
    for (i = 1; i <= k; i++) out = out "/" stack[i]
    return out == "" ? "/" : out
  }
  function load(name,   file, line, n) {
    file = lists "/" name; n = 0
    while ((getline line < file) > 0) if (line != "") entry[name, ++n] = line
    close(file); count[name] = n
  }
  function allowed(name, p, exact,   i, e) {
    if (!exact) p = norm(p)
    for (i = 1; i <= count[name]; i++) {
      e = entry[name, i]
      if (exact) { if (p == e) return 1; continue }
      if (e ~ /\/$/) { if (index(p "/", norm(e) "/") == 1) return 1 }
      else if (p == norm(e)) return 1
    }
    return 0
  }
  # Findings go out ranked, the worst first: bait, changes, programs, sockets, reads.
  function bad(rank, why) { print rank "\t  " why ": pid " $1 ": " $7; failed++ }
  BEGIN {
    split("read_ok write_ok mkdir_ok exec_ok socket_ok connect_ok bait runpath_ok", names, " ")
    for (i in names) load(names[i])
  }
  {
    kind = $3; target = $4; opened = $5; result = $6
    # /proc/<pid>/ as the kernel resolves /proc/self/.
    sub(/^\/proc\/[0-9]+\//, "/proc/self/", opened)
    for (i = 1; i <= count["bait"]; i++)
      if (norm(target) == entry["bait", i] || opened == entry["bait", i]) bad(1, "bait file touched")
    if (kind == "read") {
      base = target; sub(/.*\//, "", base)
      if (result == "ENOENT" && base ~ /^lib[^\/]*\.so(\.[0-9]+)*$/ && allowed("runpath_ok", target))
        next
      if (!allowed("read_ok", target) || (opened != "" && !allowed("read_ok", opened)))
        bad(5, "read outside the allowed list")
      # Every translation the program shows is compiled into it, those of Qt as well.
      if (target ~ /\.qm$/ || opened ~ /\.qm$/) bad(5, "translation file read")
      if (target ~ /libQt6Core\.so/ && result == "ok") saw_lib = 1
    } else if (kind == "write") {
      if (!allowed("write_ok", target)) bad(2, "file written, created or removed")
    } else if (kind == "mkdir") {
      if (!allowed("mkdir_ok", target)) bad(2, "folder made")
    } else if (kind == "exec") {
      if (!allowed("exec_ok", target, 1)) bad(3, "program started")
      if (target == app && result == "ok") saw_exec = 1
    } else if (kind == "socket") {
      if (!allowed("socket_ok", target, 1)) bad(4, "socket made")
    } else if (kind == "connect") {
      if (!allowed("connect_ok", target, 1)) bad(4, "connection")
      if ((target == "@" xsocket || target == xsocket) && result == "ok") saw_x = 1
    } else if (kind == "chdir") {
      bad(2, "working folder changed")
    } else {
      bad(4, "socket bound")
    }
  }
  END {
    # The trace is whole: the start, the shared libraries and the X connection are in it.
    if (!saw_exec) { print "0\t  the trace shows no start of " app; failed++ }
    if (!saw_lib) { print "0\t  the trace shows no Qt library loaded"; failed++ }
    if (!saw_x) { print "0\t  the trace shows no connection to the X server " xsocket; failed++ }
    exit (failed > 0)
  }' "$fp/records" >"$fp/findings" ||
  fail "the program reached beyond its allowed lists:
$(sort -s -n -k1,1 "$fp/findings" | cut -f2- | head -n 60)"

# The folders of the run: nothing new but fontconfig's cache, nothing gone, the bait unchanged.
find "$home" "$runtime" "$work" | sort >"$fp/after"
changed=$(comm -3 "$fp/before" "$fp/after" | sed 's/^\t/+ /; t; s/^/- /' |
  grep -v "^+ $home/.cache/fontconfig\(/\|$\)" || true)
[ -z "$changed" ] || fail "the run changed its folders:
$changed"
for file in "${bait[@]}"; do
  [ "$(cat "$file")" = "bait $file" ] || fail "bait file $file changed"
done
echo "e2e_footprint: all checks passed"
