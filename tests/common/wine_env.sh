# Sourced by the scripts that run Windows test programs under Wine: a quiet private prefix without
# Mono or Gecko, WINESERVER found beside WINE, and the DLL folders given on Wine's search path.
#   wine_env DLL_DIR...     (WINE and WINEPREFIX set by the caller)
wine_env() {
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  WINESERVER=$(dirname "$WINE")/wineserver64
  [ -x "$WINESERVER" ] || WINESERVER=$(dirname "$WINE")/wineserver
  [ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver64 || command -v wineserver)
  # The DLL folders as Wine's drive Z: paths.
  local winepath="" dir
  for dir in "$@"; do
    winepath+="${winepath:+;}Z:${dir//\//\\}"
  done
  export WINEPATH=$winepath
}
