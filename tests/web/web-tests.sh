#!/usr/bin/env bash
# The web page's browser tests, for CTest. usage: web-tests.sh build SOURCE_DIR
#                                               web-tests.sh CASE SOURCE_DIR NATIVE_BUILD_DIR
#                                               web-tests.sh tidy SOURCE_DIR NATIVE_BUILD_DIR
# "build" brings build-web/www up to date (scripts/web-build) and installs puppeteer-core
# (npm ci, never a browser of its own: Debian's Chromium is the one used). Building the page
# from nothing takes about four CPU minutes; LARKSPAN_WEB_TESTS=0 leaves the page and its
# tests out (exit 77, skipped) of a run that has no time for them. A CASE runs page-tests.mjs
# (or record-test.js); "tidy" checks the C++ only the page compiles against .clang-tidy.
set -euo pipefail
step=$1
source=$2
www=$source/build-web/www
if [ "${LARKSPAN_WEB_TESTS:-1}" = 0 ]; then
  echo "skipped: LARKSPAN_WEB_TESTS=0 leaves the web page out"
  exit 77
fi
cd "$source/tests/web"
if [ "$step" = build ]; then
  "$source/scripts/web-build" --quiet
  if ! cmp -s package-lock.json node_modules/.larkspan-lock.json 2>/dev/null; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null
    # The lock installed, compared above to skip the next install.
    cp package-lock.json node_modules/.larkspan-lock.json
  fi
  exit 0
fi
# The page's own C++ (what the native build does not compile) against .clang-tidy.
if [ "$step" = tidy ]; then
  exec "$source/scripts/check-tidy" "$source/build-web" --beside "$3"
fi
[ -d node_modules/puppeteer-core ] || { echo "puppeteer-core missing: run the build step"; exit 1; }
# The record's cases (record-test.js): record-shop, record-survives, record-damaged, ...
if [[ "$step" == record-* ]]; then
  exec node --test-reporter=spec record-test.js "$www" "${step#record-}"
fi
exec node page-tests.mjs "$step" "$www" "$3"
