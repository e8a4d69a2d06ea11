#!/usr/bin/env bash
# A private PostgreSQL cluster for the records tests: trust authentication, listening on a Unix
# socket only (no TCP port), in a folder of its own.
#   pg_cluster.sh start DIR    makes the cluster in DIR (when not there yet) and starts it; prints
#                              the URL of its database "postgres" (the login name is a superuser)
#   pg_cluster.sh stop DIR     stops it (fast shutdown)
#   pg_cluster.sh kill DIR     stops it at once (immediate shutdown: as a crash)
#   pg_cluster.sh remove DIR   stops it and deletes DIR
# initdb refuses to run as root: as root the server runs as the user postgres (else nobody), with
# DIR given to that user.
set -euo pipefail
action=${1:?start, stop, kill or remove}
dir=${2:?the cluster folder}

bin=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bin=$d; break; fi
done
if [ -z "$bin" ] && command -v initdb >/dev/null 2>&1; then bin=$(dirname "$(command -v initdb)"); fi
if [ -z "$bin" ]; then
  echo "pg_cluster.sh: PostgreSQL is not installed (no initdb in /usr/lib/postgresql/*/bin or" \
       "on PATH): scripts/install-deps installs it (Debian package postgresql)" >&2
  exit 2
fi

me=$(id -un)
run_as=()
owner=$me
if [ "$(id -u)" -eq 0 ]; then
  if id postgres >/dev/null 2>&1; then owner=postgres; else owner=nobody; fi
  run_as=(runuser -u "$owner" --)
fi

case "$action" in
  start)
    mkdir -p "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      chown "$owner" "$dir"
      chmod 700 "$dir"
      # The login name of whoever runs the tests is the superuser, so a URL without a user works.
      "${run_as[@]}" "$bin/initdb" -D "$dir/data" --auth=trust --username="$me" \
        --encoding=UTF8 --no-locale >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    # Still running from a run that was cut off: used as it is.
    if "${run_as[@]}" "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
      echo "postgresql:///postgres?host=$dir"
      exit 0
    fi
    "${run_as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-k $dir -c listen_addresses='' -c fsync=off -c max_connections=40" start >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    echo "postgresql:///postgres?host=$dir"
    ;;
  stop|kill)
    mode=fast
    [ "$action" = kill ] && mode=immediate
    if [ -f "$dir/data/postmaster.pid" ]; then
      "${run_as[@]}" "$bin/pg_ctl" -D "$dir/data" -m "$mode" -w -t 30 stop >/dev/null
    fi
    ;;
  remove)
    if [ -f "$dir/data/postmaster.pid" ]; then
      "${run_as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "pg_cluster.sh: unknown action $action" >&2
    exit 1
    ;;
esac
