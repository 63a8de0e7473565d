// The web game's pictures against the desktop game's, byte for byte, both given the same input on the harness's virtual clock: the title, levels in play, their wins and the end screens.
import assert from 'node:assert/strict';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { test } from 'node:test';

import { browserForTests, limitMs } from './browser.mjs';
import { desktopReplay, WEB_DIST, WEB_REPLAY, WINNING_SCRIPT } from './game.mjs';
import { HEIGHT, Picture, WIDTH } from './pictures.mjs';

// The player's page with the replaying program in place of the game: it
// writes the desktop build's winning input into the program's files, starts
// the program and keeps the canvas of every flip the program names.
const LOADER = `<script>
  window.pictures = {};
  window.exitStatus = null;
  Module.keepPicture = (flip, what) => {
    const c = Module.canvas;
    window.pictures[flip] = { what, rgba: c.getContext('2d').getImageData(0, 0, c.width, c.height).data };
  };
  const exited = Module.onExit;
  Module.onExit = (status) => { window.exitStatus = status; exited(status); };
  Module.arguments = [new URLSearchParams(location.search).get('input'), '/unused'];
  fetch('winning-script.txt').then((answer) => answer.text()).then((script) => {
    Module.preRun = [() => Module.FS.writeFile('/winning-script.txt', script)];
    startGame('orbiduo_web_replay');
  });
</script>`;
const GAME = '<script src="page.js" data-game="orbiduo"></script>';

const use = browserForTests({
  fill: (folder) => {
    const page = readFileSync(join(WEB_DIST, 'index.html'), 'utf8');
    assert.ok(page.includes(GAME));
    writeFileSync(join(folder, 'index.html'), page.replace(GAME, '<script src="page.js"></script>' + LOADER));
    copyFileSync(join(WEB_DIST, 'page.js'), join(folder, 'page.js'));
    copyFileSync(join(WEB_REPLAY, 'orbiduo_web_replay.js'), join(folder, 'orbiduo_web_replay.js'));
    // Packed as scripts/web.sh packs the game's.
    for (const file of ['orbiduo_web_replay.wasm', 'orbiduo_web_replay.data'])
      writeFileSync(join(folder, `${file}.gz`), gzipSync(readFileSync(join(WEB_REPLAY, file))));
    copyFileSync(WINNING_SCRIPT, join(folder, 'winning-script.txt'));
  },
});

// Each run: the input, and what it costs in the browser on a quiet machine.
for (const [input, seconds] of [['winning', 30], ['escape', 2]]) {
  test(`the ${input} input draws the desktop's pictures`, { timeout: limitMs(seconds + 5) }, async () => {
    const desktop = desktopReplay(input);
    assert.equal(desktop.status, 0, desktop.stderr);
    assert.ok(desktop.pictures.size > 0);

    const page = await use.browser.newPage();
    await page.goto(`${use.server.url}/index.html?input=${input}`);
    assert.equal(await page.waitFor('window.exitStatus != null && String(window.exitStatus)',
      `the ${input} replay to end`, seconds), '0');
    const kept = await page.evaluate(
      'Object.entries(window.pictures).map(([flip, p]) => [Number(flip), p.what])');
    assert.deepEqual(new Map(kept), new Map([...desktop.pictures].map(([flip, p]) => [flip, p.what])));

    for (const [flip, { what, picture }] of desktop.pictures) {
      const web = new Picture(WIDTH, HEIGHT, await page.bytes(`window.pictures[${flip}].rgba`));
      const difference = picture.difference(web);
      assert.equal(difference, null,
        `flip ${flip}, ${what}: ${difference?.count} pixels differ, the first at ${difference?.first}`);
    }
    assert.deepEqual(page.errors, []);
  });
}
