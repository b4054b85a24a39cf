# Shared helpers for the end-to-end tests of the desktop's settings portal: the real
# xdg-desktop-portal with its GTK backend on a private session bus, reading private GNOME
# settings (GSettings' keyfile backend in a private XDG_CONFIG_HOME). Source after lib.sh and
# lib_desktop.sh.

PORTAL=/usr/libexec/xdg-desktop-portal
PORTAL_GTK=/usr/libexec/xdg-desktop-portal-gtk

# Skips the test when the portal, its GTK backend or the tools that set GNOME's settings are
# missing.
portal_require() {
  [ -x "$PORTAL" ] || e2e_skip "xdg-desktop-portal is not installed"
  [ -x "$PORTAL_GTK" ] || e2e_skip "xdg-desktop-portal-gtk is not installed"
  command -v gsettings >/dev/null || e2e_skip "gsettings is not installed (package libglib2.0-bin)"
  command -v gdbus >/dev/null || e2e_skip "gdbus is not installed (package libglib2.0-bin)"
  local keys
  keys=$(gsettings list-keys org.gnome.desktop.interface 2>/dev/null || true)
  grep -qx color-scheme <<<"$keys" ||
    e2e_skip "GNOME's interface settings have no color-scheme (package gsettings-desktop-schemas)"
}

# The settings everything started from now on reads, GNOME's backend chosen for the portal:
# set before the bus, whose activated services (the GTK backend) inherit its environment.
portal_private_settings() {
  export XDG_CONFIG_HOME="$E2E_TMP/config"
  mkdir -p "$XDG_CONFIG_HOME"
  export GSETTINGS_BACKEND=keyfile XDG_CURRENT_DESKTOP=GNOME
  unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE GTK_THEME
}

# One value as the portal reads it ("uint32 1", "1.5"), or nothing when it has none.
portal_read() { # namespace key
  gdbus call --session --timeout 5 -d org.freedesktop.portal.Desktop \
    -o /org/freedesktop/portal/desktop -m org.freedesktop.portal.Settings.Read "$1" "$2" \
    2>/dev/null | sed -n 's/^(<<\(.*\)>>,)$/\1/p'
}

# Starts the portal on the session bus and waits until it answers with the backend's value of
# the colour scheme (the backend is started by the portal on its first question).
portal_start() {
  "$PORTAL" >"$E2E_TMP/portal.log" 2>&1 &
  E2E_PIDS+=($!)
  portal_answers() { [ -n "$(portal_read org.freedesktop.appearance color-scheme)" ]; }
  e2e_poll 30 portal_answers || fail "the settings portal does not answer: $(cat "$E2E_TMP/portal.log")"
}

# Sets a GNOME interface setting and waits until the portal reads it so.
portal_set() { # key gsettings-value portal-value
  gsettings set org.gnome.desktop.interface "$1" "$2"
  portal_reads() {
    case "$1" in
      color-scheme) [ "$(portal_read org.freedesktop.appearance color-scheme)" = "$3" ] ;;
      *) [ "$(portal_read org.gnome.desktop.interface "$1")" = "$3" ] ;;
    esac
  }
  e2e_poll 20 portal_reads "$1" "$2" "$3" || fail "the portal does not read $1 $2"
}

# The program's own account of the portal's answers at start, on its standard error.
export QT_LOGGING_RULES="datora.desktop.debug=true"
# Whether the log of a run shows both answers read in time (a machine busy with other tests can
# make the portal slower than the program waits; such a run shows today's window and is run
# again).
portal_answered_in_time() { # log
  grep -q 'portal at start, after [0-9]* ms: colour scheme [0-9]*, text scaling [0-9.]*$' "$1"
}
