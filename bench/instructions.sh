#!/usr/bin/env bash
# Instruction counts of start-up, which a busy machine does not disturb: each program of the
# whole-program comparison (bench/startup.sh) runs once under callgrind on its own Xvfb, and
# callgrind dumps its counts just before the program asks X to map its window
# (xcb_map_window) and before every picture it sends (xcb_shm_put_image, xcb_put_image).
# Prints, per program, the instructions (all threads) to the map request and to the first
# picture after it, and each one's ratio to the bare window, the text floor, the same-content
# floor (bench/refs/same_content_window.cpp, Datora's pixels painted by plain Qt) and the peer.
# Datora and the same-content floor then run again with STEPS (default 40) month steps by the
# key "h", each sent once the one before has been drawn; the instructions of a step are that
# run's less the run's without steps, divided by the steps. Then where Datora's instructions
# before the map and from there to its first picture go (inclusive counts of a few
# functions), and the targets by instructions.
#
#   bench/instructions.sh [path/to/datora]   # default: builds and uses <build dir>/app/datora
#   STEPS=10 bench/instructions.sh           # month steps measured (default 40)
#
# Builds in DATORA_BENCH_BUILD_DIR (default build/default). Every Qt program here also forks
# once to try dbus-launch (there is no session bus on the bare Xvfb); that child's counts are
# left out. The figures are only printed, never checked.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${DATORA_BENCH_BUILD_DIR:-build/default}
if ! command -v valgrind >/dev/null; then
  echo "instructions: valgrind is not installed (Debian: valgrind)" >&2
  exit 1
fi
targets=(startup_probe ref_bare_window ref_text_window ref_same_content_window ref_peer_window)
datora=${1:-}
if [ -z "$datora" ]; then
  targets+=(datora)
  datora=$build_dir/app/datora
fi
cmake --preset default -B "$build_dir" -DDATORA_BENCH=ON >/dev/null
if [ ! -f "$build_dir/bench/Makefile" ]; then
  echo "instructions: bench/ is built only with Google Benchmark (Debian: libbenchmark-dev)" >&2
  exit 1
fi
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}" >/dev/null
probe=$build_dir/bench/startup_probe
# The indices below name these programs: 0 bare, 1 text, 2 same content, 3 peer, 4 Datora.
programs=("$build_dir/bench/ref_bare_window" "$build_dir/bench/ref_text_window"
  "$build_dir/bench/ref_same_content_window" "$build_dir/bench/ref_peer_window" "$datora")
labels=("bare window" "text floor" "same-content floor" "peer (QCalendarWidget)" "datora")
same=2
dat=4
# Month steps: this many "h" keys, each sent once the step before it has been drawn.
steps=${STEPS:-40}

bench_name=instructions
. bench/xvfb.sh # the working folder is the tree's top

# The "totals:" of a callgrind file.
totals() { awk '/^totals:/ { print $2 }' "$1"; }
# The trigger of a callgrind file's dump.
trigger() { sed -n 's/^desc: Trigger: //p' "$1"; }

# Runs program $1 under callgrind on its own Xvfb with $3 paced month steps, its dumps in
# folder $2: one before the map request, one before each picture, and the last at its end.
run_callgrind() {
  bench_start_xvfb
  mkdir "$2"
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$display" XDG_RUNTIME_DIR="$tmp/runtime" \
    "$probe" --idle 0 --keys "$3" --paced 1 --quiet 300 --timeout 180000 \
    valgrind --tool=callgrind --dump-instr=no --dump-before=xcb_map_window \
    --dump-before=xcb_shm_put_image --dump-before=xcb_put_image \
    --callgrind-out-file="$2/out.%p" "$1" \
    >/dev/null 2>>"$tmp/probe.log" || {
    echo "instructions: $1 did not show its window under callgrind:" >&2
    cat "$tmp/probe.log" >&2
    exit 1
  }
  bench_stop_xvfb
  # The program's own process is the one whose counts were dumped at the map request.
  first=$(ls "$2"/out.*.1 2>/dev/null | head -1)
  if [ -z "$first" ] || [ "$(trigger "$first")" != "--dump-before=xcb_map_window" ]; then
    echo "instructions: $1: no dump at the map request" >&2
    exit 1
  fi
  base=${first%.1}
}

# The sum of the totals of every dump of the last run_callgrind's program.
all_totals() {
  local sum=0 f
  for f in "$base" "$base".*; do
    [ -f "$f" ] && sum=$((sum + $(totals "$f")))
  done
  echo "$sum"
}

for p in "${!programs[@]}"; do
  run_callgrind "${programs[$p]}" "$tmp/$p" 0
  to_map=$(totals "$first")
  to_picture=$to_map
  for ((part = 2; ; ++part)); do
    [ -f "$base.$part" ] || break
    to_picture=$((to_picture + $(totals "$base.$part")))
    case $(trigger "$base.$part") in
    *put_image) break ;;
    esac
  done
  echo "$to_map $to_picture $(all_totals)" >"$tmp/$p.counts"
  cp "$first" "$tmp/$p.to_map"
  cp "$base.2" "$tmp/$p.to_picture" 2>/dev/null || : >"$tmp/$p.to_picture"
done

# A month step: the same run with the steps, less the run without them, per step.
for p in $same $dat; do
  run_callgrind "${programs[$p]}" "$tmp/$p.steps" "$steps"
  without=$(cut -d' ' -f3 "$tmp/$p.counts")
  echo $((($(all_totals) - without) / steps)) >"$tmp/$p.step"
done
echo "Instructions of start-up under callgrind, all threads, one run each on its own Xvfb"
echo "(machine-independent and undisturbed by load; callgrind counts, not CPU time)"
for metric in "1 to the map request (M instructions)" "2 to the first picture sent (M instructions)"; do
  read -r column title <<<"$metric"
  printf '\n%-44s %10s %7s %7s %7s %7s\n' "$title" count "/bare" "/text" "/same" "/peer"
  bare=$(cut -d' ' -f"$column" "$tmp/0.counts")
  text=$(cut -d' ' -f"$column" "$tmp/1.counts")
  floor=$(cut -d' ' -f"$column" "$tmp/$same.counts")
  peer=$(cut -d' ' -f"$column" "$tmp/3.counts")
  for p in "${!programs[@]}"; do
    awk -v n="  ${labels[$p]}" -v c="$(cut -d' ' -f"$column" "$tmp/$p.counts")" -v b="$bare" \
      -v t="$text" -v s="$floor" -v q="$peer" \
      'BEGIN { printf "%-44s %10.1f %7.2f %7.2f %7.3f %7.2f\n", n, c / 1e6, c / b, c / t, c / s, c / q }'
  done
done
printf '\n%-44s %10s %7s\n' "a month step by key, with its repaint (M)" count "/same"
for p in $same $dat; do
  awk -v n="  ${labels[$p]}" -v c="$(cat "$tmp/$p.step")" -v s="$(cat "$tmp/$same.step")" \
    'BEGIN { printf "%-44s %10.3f %7.3f\n", n, c / 1e6, c / s }'
done
echo "  ($steps steps by \"h\", each drawn before the next, less the same run without them)"

# The start-up targets by instructions: at most 1.15 times the bare window's, at most 0.75 times
# the peer's; the first picture at most 1.01 times, and a month step at most 1.10 times, the
# same-content floor's (the same pixels painted by plain Qt).
# DATORA_BENCH_TARGETS=file also writes them to that file.
target_lines=$tmp/targets
for metric in "1 to the map request" "2 to the first picture sent"; do
  read -r column title <<<"$metric"
  awk -v t="$title" -v d="$(cut -d' ' -f"$column" "$tmp/$dat.counts")" \
    -v b="$(cut -d' ' -f"$column" "$tmp/0.counts")" -v q="$(cut -d' ' -f"$column" "$tmp/3.counts")" '
    BEGIN { vb = (d <= 1.15 * b) ? "met" : "missed"; vq = (d <= 0.75 * q) ? "met" : "missed"
            printf "datora: start-up instructions %s %.1f M: %.2fx bare (at most 1.15: %s), %.2fx peer (at most 0.75: %s)\n",
                   t, d / 1e6, d / b, vb, d / q, vq }' >>"$target_lines"
done
awk -v d="$(cut -d' ' -f2 "$tmp/$dat.counts")" -v t="$(cut -d' ' -f2 "$tmp/$same.counts")" '
  BEGIN { v = (d <= 1.01 * t) ? "met" : "missed"
          printf "datora: first picture %.1f M: %.3fx the same-content floor'"'"'s %.1f M (at most 1.01: %s)\n",
                 d / 1e6, d / t, t / 1e6, v }' >>"$target_lines"
awk -v d="$(cat "$tmp/$dat.step")" -v t="$(cat "$tmp/$same.step")" '
  BEGIN { v = (d <= 1.10 * t) ? "met" : "missed"
          printf "datora: month step %.3f M: %.3fx the same-content floor'"'"'s %.3f M (at most 1.10: %s)\n",
                 d / 1e6, d / t, t / 1e6, v }' >>"$target_lines"
echo
echo "Targets by instructions (printed, not checked)"
sed 's/^/  /' "$target_lines"
if [ -n "${DATORA_BENCH_TARGETS:-}" ]; then
  cat "$target_lines" >>"$DATORA_BENCH_TARGETS"
fi

# Prints the inclusive count of each "pattern|title" line of standard input in callgrind file $1.
breakdown() {
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null >"$tmp/annotate"
  local total pattern title count
  total=$(totals "$1")
  while IFS='|' read -r pattern title; do
    count=$(awk -v p="$pattern" 'index($0, p) { gsub(",", "", $1); print $1; exit }' \
      "$tmp/annotate")
    awk -v n="$title" -v c="${count:-0}" -v t="${total:-1}" \
      'BEGIN { printf "  %-58s %8.1f %5.1f%%\n", n, c / 1e6, 100 * c / t }'
  done
}

echo
echo "Where Datora's instructions before the map request go (inclusive, M instructions)"
breakdown "$tmp/$dat.to_map" <<'EOF'
PROGRAM TOTALS|all, to the map request
_dl_start |dynamic linking and relocation (ld.so _dl_start)
QApplication::QApplication(|QApplication constructor (X connection, platform)
datora::InstallUserTranslations(|the translations (InstallUserTranslations)
datora::TApplication::TApplication()|TApplication constructor
QPixmap::fromImage(|  of which the window icon (QPixmap::fromImage)
datora::TMainScreen::TMainScreen()|main window construction (TMainScreen)
datora::LoadLayout(|  of which the layout loader (LoadLayout)
datora::InstalledFamilyFor(|    of which the packaged-family check (InstalledFamilyFor)
QFontDatabasePrivate::ensureFontDatabase()|      of which filling Qt's font database
FcInit |        of which the fontconfig initialisation (FcInit)
QFontMetrics::height() const|    of which the text height (QFontMetrics::height)
datora::TAboutfm::TAboutfm()|About window construction (TAboutfm)
QWidget::show()|showing the main window (QWidget::show)
QXcbWindow::setWindowIcon(|  of which the icon property (QXcbWindow::setWindowIcon)
EOF

echo
echo "Where Datora's instructions from the map request to its first picture go (inclusive, M)"
breakdown "$tmp/$dat.to_picture" <<'EOF'
PROGRAM TOTALS|all, from the map request to the first picture
QWidgetRepaintManager::paintAndFlush()|painting the window (QWidgetRepaintManager)
datora::TLabel::paintEvent(|  the two labels (TLabel::paintEvent)
QFontDatabasePrivate::findFont(|    of which finding their fonts (findFont)
QFontEngineFT::loadGlyph(|    of which rendering glyphs (QFontEngineFT::loadGlyph)
datora::TCustomControl::paintEvent(|  the calendar (TCustomControl::paintEvent)
QPushButton::paintEvent(|  the six buttons (QPushButton::paintEvent)
datora::TForm::paintEvent(|  the form (TForm::paintEvent)
EOF
