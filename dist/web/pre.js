// SPDX-License-Identifier: GPL-3.0-or-later
// Runs inside game.js before the game starts: the game's data is packed at
// /game (data.js), the player's files live under the home directory, which
// is kept in the browser's IndexedDB and read back from it before anything
// else runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.TAVRICK_DATA_DIR = '/game';
  ENV.HOME = '/home/web_user';
  var home = '/home/web_user';
  try { FS.mkdir(home); } catch (e) { /* emscripten makes it */ }
  Module.tavrickStorage = false;
  try {
    FS.mount(IDBFS, {}, home);
  } catch (e) {
    console.log('tavrick: no browser storage: ' + e);
    return;
  }
  addRunDependency('tavrick-saves');
  FS.syncfs(true, function (err) {
    if (err) console.log('tavrick: reading the saves failed: ' + err);
    else Module.tavrickStorage = true;
    removeRunDependency('tavrick-saves');
  });
});
