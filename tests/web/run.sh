#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser test (CTest: web_browser): builds the web version with
# scripts/web.sh, then plays it in headless Chromium (browser_test.py).
#   run.sh DESKTOP_BINARY [PICTURES_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop=$1
began=$SECONDS
JOBS=${TAVRICK_WEB_JOBS:-2} scripts/web.sh
echo "web build: $((SECONDS - began)) s"
# Debian's python has the DevTools protocol's websocket client.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
exec "$py" tests/web/browser_test.py build-web "$desktop" . "${2:-}"
