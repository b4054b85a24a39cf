#!/usr/bin/env bash
# The watch on the system's locale configuration, with the program run as an unprivileged
# user in a private mount namespace whose /etc is a copy of the machine's (its own /etc is
# never touched):
# - a locale.conf that only root may read cannot be watched: the program says so once, in its
#   own logging category (Qt's watcher is not asked), and changes elsewhere in /etc do not make
#   it say so again;
# - a locale.conf that is a link to /dev/null is no configuration, and /dev/null is not
#   watched, so writes to it by other processes do not wake the program.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

[ "$(id -u)" -eq 0 ] || e2e_skip "a private mount namespace and another user need root"
unshare -m --propagation private true 2>/dev/null || e2e_skip "no private mount namespace here"
user=65534 # nobody

e2e_start_x
etc="$E2E_TMP/etc"
cp -a /etc "$etc"
rm -f "$etc/locale.conf"
printf 'LANG=de_DE.UTF-8\n' >"$etc/locale.conf"
chmod 600 "$etc/locale.conf"
# A home the user may write; the test's folder is only passed through.
chmod 711 "$E2E_TMP"
home="$E2E_TMP/home"
mkdir -m 700 "$home"
chown "$user:$user" "$home"
# shellcheck disable=SC2016 # expanded by the inner shell
e2e_start_app unshare -m --propagation private sh -c \
  'mount --bind "$1" /etc && exec setpriv --reuid="$2" --regid="$2" --clear-groups \
     env HOME="$3" XDG_RUNTIME_DIR="$3" "$4"' sh "$etc" "$user" "$home" "$app"
e2e_wait_window >/dev/null
[ "$(awk '/^Uid:/ {print $3}' "/proc/$E2E_APP_PID/status")" = "$user" ] ||
  fail "the program does not run as user $user"

# The inotify watches of the program, each as "device:inode" in the kernel's numbering, in hex.
app_watches() {
  local fd
  for fd in /proc/"$E2E_APP_PID"/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "anon_inode:inotify" ] || continue
    sed -n 's/^inotify .* ino:\([0-9a-f]*\) sdev:\([0-9a-f]*\) .*/\2:\1/p' \
      "/proc/$E2E_APP_PID/fdinfo/${fd##*/}"
  done
}
kernel_name() { # path, as the program's mount namespace sees it, named the way app_watches does
  local dev ino
  read -r dev ino < <(stat -L -c '%d %i' "$1")
  printf '%x:%x\n' $(((((dev >> 8) & 0xfff) | ((dev >> 32) & ~0xfff)) << 20 |
    ((dev & 0xff) | ((dev >> 12) & ~0xff)))) "$ino"
}
watches() { app_watches | grep -qx "$(kernel_name "$1")"; }
warning='^datora.locale: cannot watch /etc/locale.conf: Permission denied$'
warnings() { grep -c "$warning" "$E2E_TMP/app.log" || true; }
# The log counted again at every look of the wait.
warned() { [ "$(warnings)" -ge 1 ]; }

e2e_poll 20 warned || fail "no warning about the unwatchable locale.conf: $(cat "$E2E_TMP/app.log")"
watches "$etc" || fail "the program does not watch /etc"
for i in $(seq 1 200); do
  : >"$etc/datora-test-$i"
  rm "$etc/datora-test-$i"
  [ $((i % 20)) -ne 0 ] || : >"$etc/default/datora-test-$i"
done
rm -f "$etc"/default/datora-test-*
# Events come in order: once the file made readable is watched, the ones before are handled.
chmod 644 "$etc/locale.conf"
e2e_poll 20 watches "$etc/locale.conf" || fail "locale.conf made readable is not watched"
[ "$(warnings)" -eq 1 ] ||
  fail "$(warnings) warnings about locale.conf, expected one: $(grep locale.conf "$E2E_TMP/app.log")"
! grep -q 'inotify_add_watch' "$E2E_TMP/app.log" ||
  fail "Qt's watcher was asked to watch what cannot be read: $(cat "$E2E_TMP/app.log")"

# Replaced by a link to /dev/null: the link's folder is watched, the device is not.
ln -s /dev/null "$etc/locale.conf.new"
mv -T "$etc/locale.conf.new" "$etc/locale.conf"
e2e_poll 20 watches /dev || fail "the folder of the link's target is not watched"
! watches /dev/null || fail "the program watches /dev/null"
cpu() { awk '{print $14 + $15}' "/proc/$E2E_APP_PID/stat"; }
before=$(cpu)
dd if=/dev/zero of=/dev/null bs=1 count=200000 status=none
echo "CPU of the program over 200000 writes to /dev/null: $(($(cpu) - before)) ticks"
! watches /dev/null || fail "the program watches /dev/null"
e2e_app_alive || fail "the program ended: $(cat "$E2E_TMP/app.log")"
kill -TERM "$E2E_APP_PID"
e2e_expect_exit 0 "SIGTERM"
echo "e2e_locale_watch: all checks passed"
