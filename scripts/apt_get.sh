# Sourced by the scripts that install Debian packages: apt_get ARGS... runs apt-get (through sudo
# when not root); while another program holds the package manager's lock (an automatic update,
# say) it waits and tries again, up to TK_APT_LOCK_WAIT seconds (default 600) in all, then stops
# with a message.
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
lock_wait=${TK_APT_LOCK_WAIT:-600}
deadline=$((SECONDS + lock_wait))

apt_get() {
  local out waited=0
  out=$(mktemp)
  while true; do
    if DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=5 "$@" 2>"$out"; then
      rm -f "$out"
      return 0
    fi
    if ! grep -qiE 'could not get lock|unable to acquire|unable to lock' "$out"; then
      cat "$out" >&2
      rm -f "$out"
      return 1
    fi
    if [ $SECONDS -ge $deadline ]; then
      echo "$(basename "$0"): the package manager is still busy after ${lock_wait} s (another program holds its lock)." >&2
      echo "$(basename "$0"): let it finish, then run this again; TK_APT_LOCK_WAIT=SECONDS waits longer." >&2
      rm -f "$out"
      return 1
    fi
    [ $waited = 0 ] && echo "$(basename "$0"): another program is using the package manager; waiting for it (up to ${lock_wait} s)..."
    waited=1
    sleep 3
  done
}

