# shellcheck shell=bash
# Private font sets for the end-to-end tests: fontconfig configurations that hold the files
# of named font packages and nothing else, with the system's font rules and the packages'
# own, so nothing is installed on the machine. Source after lib.sh (fonts_config needs only
# the fail of lib_fail.sh, which tests/install/lib.sh sources too).

# fonts_unpack CACHE PACKAGE...: Debian packages that need not be installed, downloaded with
# apt-get and unpacked under CACHE/PACKAGE once (later runs reuse them). Skips the test when a
# package cannot be had.
fonts_unpack() {
  local cache=$1 package work
  shift
  mkdir -p "$cache"
  for package in "$@"; do
    [ -e "$cache/$package/.unpacked" ] && continue
    command -v apt-get >/dev/null || e2e_skip "no apt-get to download $package"
    work=$(mktemp -d "$cache/.download.XXXXXX")
    if ! (cd "$work" && apt-get download "$package") >"$work/log" 2>&1; then
      local why
      why=$(grep -v '^W:' "$work/log" | tail -n 2 | tr '\n' ' ')
      rm -rf "$work"
      e2e_skip "$package cannot be downloaded: $why"
    fi
    mkdir "$work/root"
    dpkg-deb -x "$work"/*.deb "$work/root" || fail "$package does not unpack"
    rm -f "$work"/*.deb "$work/log"
    touch "$work/root/.unpacked"
    # Whole or not at all: another run may be looking for it at the same time.
    rm -rf "${cache:?}/${package:?}"
    mv "$work/root" "$cache/$package"
    rm -rf "$work"
  done
}

# fonts_config NAME CACHE PACKAGE...: writes a fontconfig configuration whose fonts are the
# files of the named packages (installed ones from the system, others unpacked under CACHE),
# whose rules are the system's with those packages' own added, and whose font cache is CACHE's
# (building it for the large CJK files takes seconds); prints its path. One run at a time
# per CACHE.
fonts_config() {
  local name=$1 cache=$2 package files link
  shift 2
  # Kept under CACHE by name, so that fontconfig's caches of it are reused and replaced
  # rather than added to on every run.
  local dir=$cache/sets/$name
  rm -rf "${dir:?}"
  mkdir -p "$dir/files" "$dir/conf.d" "$cache/fontconfig"
  for link in /etc/fonts/conf.d/*.conf; do
    ln -sf "$(readlink -f "$link")" "$dir/conf.d/$(basename "$link")"
  done
  for package in "$@"; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      files=$(dpkg-query -L "$package" | grep -E '\.(ttf|otf|ttc|pfb)$' || true)
      [ -n "$files" ] || fail "font package $package has no fonts"
      while read -r f; do ln -sf "$f" "$dir/files/"; done <<<"$files"
    else
      [ -e "$cache/$package/.unpacked" ] ||
        fail "font package $package is neither installed nor unpacked under $cache"
      [ -d "$cache/$package/usr/share/fonts" ] || fail "$package has no fonts"
      ln -sfn "$cache/$package/usr/share/fonts" "$dir/files/$package"
      # The package's enabled rules, found where its links in /etc point to.
      for link in "$cache/$package"/etc/fonts/conf.d/*.conf; do
        [ -L "$link" ] || [ -e "$link" ] || continue
        local target
        target=$(readlink "$link" || echo "$link")
        case "$target" in
          /*) target=$cache/$package$target ;;
          *) target=$(dirname "$link")/$target ;;
        esac
        ln -sf "$target" "$dir/conf.d/$(basename "$link")"
      done
    fi
  done
  cat >"$dir/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$dir/files</dir>
  <cachedir>$cache/fontconfig</cachedir>
  <include ignore_missing="yes">$dir/conf.d</include>
</fontconfig>
CONF
  echo "$dir/fonts.conf"
}
