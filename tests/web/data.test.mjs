// The web game's data: the desktop build's own seven files, packed unchanged; and a spoiled one gives the browser's console the same one warning the desktop game writes on stderr, while the game goes on without it.
import assert from 'node:assert/strict';
import { cpSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { gunzipSync, gzipSync } from 'node:zlib';

import { browserForTests, limitMs } from './browser.mjs';
import { DESKTOP_GAME, desktopReplay, gameLines, WEB_DIST } from './game.mjs';
import { openGame, picturesLater } from './game_page.mjs';

// The files of a web build's package, by name: where each lies in the
// unpacked orbiduo.data, as the table in orbiduo.js says.
function packedFiles(folder) {
  const table = readFileSync(join(folder, 'orbiduo.js'), 'utf8');
  const files = new Map();
  for (const [, name, start, end] of table.matchAll(/filename:"\/([^"]+)",start:(\d+),end:(\d+)/g))
    files.set(name, [Number(start), Number(end)]);
  return { data: gunzipSync(readFileSync(join(folder, 'orbiduo.data.gz'))), files };
}

// The seven data files of the desktop game's folder (the program beside them
// is not one).
const DATA_FILES = readdirSync(DESKTOP_GAME).filter((name) => name !== 'orbiduo').sort();

test("the package holds the desktop build's seven data files as they are", () => {
  const { data, files } = packedFiles(WEB_DIST);
  assert.deepEqual([...files.keys()].sort(), DATA_FILES);
  assert.equal(DATA_FILES.length, 7);
  for (const [name, [start, end]] of files)
    assert.ok(data.subarray(start, end).equals(readFileSync(join(DESKTOP_GAME, name))), `${name} differs`);
});

// Each file spoiled in place, its length kept, so that the package's table
// stays true.
const SPOILINGS = [
  ['ball.bmp', "a GIF's signature over its header", (bytes) => bytes.write('GIF89a', 0, 'latin1')],
  ['wall.jpg', 'its start-of-image marker gone', (bytes) => bytes.fill(0, 0, 2)],
  ['music.wav', 'its samples said to be floating-point', (bytes) => bytes.writeUInt16LE(3, 20)],
  ['b.ttf', 'no font signature', (bytes) => bytes.write('none', 0, 'latin1')],
];

const use = browserForTests();

for (const [name, spoiling, spoil] of SPOILINGS) {
  test(`${name} with ${spoiling} gives the desktop's one warning`, { timeout: limitMs(5) }, async () => {
    const place = join(use.folder, name);
    // The desktop game's folder with the file spoiled.
    const desktopFolder = join(place, 'desktop');
    cpSync(DESKTOP_GAME, desktopFolder, { recursive: true, dereference: true });
    const file = readFileSync(join(desktopFolder, name));
    spoil(file);
    writeFileSync(join(desktopFolder, name), file);
    const desktop = desktopReplay('escape', desktopFolder);
    assert.equal(desktop.status, 0, desktop.stderr);
    const warnings = gameLines(desktop.stderr);
    assert.equal(warnings.length, 1, desktop.stderr);
    assert.ok(warnings[0].startsWith(`orbiduo: warning: cannot load ${name}, going on without it: `), warnings[0]);

    // The page with the same bytes in its package.
    const web = join(place, 'web');
    cpSync(WEB_DIST, web, { recursive: true });
    const { data, files } = packedFiles(web);
    const [start, end] = files.get(name);
    assert.equal(end - start, file.length);
    file.copy(data, start);
    writeFileSync(join(web, 'orbiduo.data.gz'), gzipSync(data));

    const page = await openGame(use.browser, `${use.server.url}/${name}/web/index.html`);
    await picturesLater(page, 10, 'the title to go on being drawn');
    assert.deepEqual(gameLines(page.console.map((m) => m.text).join('\n')), warnings);
    assert.ok(page.console.filter((m) => m.text === warnings[0]).every((m) => m.kind === 'warning'));
    assert.deepEqual(page.errors, []);
  });
}
