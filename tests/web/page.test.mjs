// The web game as a player meets it, served from a plain static file server: the picture fitted to the window and sharp at any pixel ratio, and level 0 played by keys and clicks in real time.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { before, test } from 'node:test';

import { browserForTests, limitMs } from './browser.mjs';
import { DESKTOP_GAME, desktopReplay, gameLines, WEB_DIST } from './game.mjs';
import { openGame, picturesLater } from './game_page.mjs';
import { ballsIn, decodePng, HEIGHT, Picture, readBmp, WIDTH } from './pictures.mjs';

const use = browserForTests({ folder: WEB_DIST });
let desktop, ball;
before(() => {
  desktop = desktopReplay('escape');
  assert.equal(desktop.status, 0, desktop.stderr);
  ball = readBmp(join(DESKTOP_GAME, 'ball.bmp'));
});

function desktopPicture(what) {
  for (const p of desktop.pictures.values()) if (p.what === what) return p.picture;
  throw new Error(`the desktop replay kept no picture of ${what}`);
}

async function canvasPicture(page) {
  return new Picture(WIDTH, HEIGHT, await page.canvasPixels());
}

// Waits for the canvas to show exactly the desktop's picture.
async function waitForPicture(page, want, what) {
  for (;;) {
    if ((await canvasPicture(page)).difference(want) === null) return;
    await picturesLater(page, 1, what);
  }
}

// Where the two balls stand, once both are seen whole, the left one first.
async function ballPlaces(page) {
  for (;;) {
    const places = ballsIn(await canvasPicture(page), ball).sort((a, b) => a[0] - b[0]);
    if (places.length === 2) return places;
    await picturesLater(page, 1, 'both balls in sight');
  }
}

// Viewports in CSS pixels and their device pixel ratios: a desktop window,
// a HiDPI laptop, a phone held upright, a fractional ratio.
for (const [width, height, ratio] of [[800, 650, 1], [1280, 720, 2], [390, 844, 3], [1000, 560, 1.25]]) {
  test(`at ${width}x${height} and pixel ratio ${ratio} the picture fits, in proportion, sharp and framed in black`, { timeout: limitMs(5) }, async () => {
    const page = await openGame(use.browser, `${use.server.url}/index.html`, { width, height, ratio });
    const layout = await page.evaluate(`(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      const s = document.getElementById('screen').getBoundingClientRect();
      const how = document.getElementById('how').getBoundingClientRect();
      return { c: [c.left, c.top, c.width, c.height], s: [s.left, s.top, s.width, s.height],
               howTop: how.top, howBottom: how.bottom, backing: [document.getElementById('canvas').width, document.getElementById('canvas').height] };
    })()`);
    assert.deepEqual(layout.backing, [WIDTH, HEIGHT]);
    // In whole device pixels, as far as the browser's layout units (1/64 of
    // a CSS pixel) can say.
    for (const v of layout.c) assert.ok(Math.abs(v * ratio - Math.round(v * ratio)) < 0.1, `${v} CSS pixels is not a whole device pixel`);
    const [left, top, w, h] = layout.c.map((v) => Math.round(v * ratio));
    const [boxLeft, boxTop, boxW, boxH] = layout.s.map((v) => v * ratio);
    // As large as fits, in proportion (to a device pixel), in the middle:
    // short of filling the box by no more than the few device pixels that
    // exact edges cost.
    assert.ok(w <= boxW + 1e-3 && h <= boxH + 1e-3);
    assert.ok(Math.max(w / boxW, h / boxH) > 0.97, `${w}x${h} does not fill ${boxW}x${boxH}`);
    assert.ok(Math.abs(w * HEIGHT - h * WIDTH) <= WIDTH, `${w}x${h} is not 4:3`);
    const centred = (margin, otherMargin, length) => Math.abs(margin - otherMargin) <= Math.max(1, 0.02 * length);
    assert.ok(centred(left - boxLeft, boxLeft + boxW - left - w, boxW), `${left}+${w} is not in the middle of ${boxW}`);
    assert.ok(centred(top - boxTop, boxTop + boxH - top - h, boxH), `${top}+${h} is not in the middle of ${boxH}`);
    // The line that says how to play shows below the picture.
    assert.ok(layout.howTop * ratio >= top + h - 1e-3 && layout.howBottom <= height, JSON.stringify(layout));

    // Every screen pixel over the picture is one of the picture's pixels
    // next to where it falls: scaled by nearest pixel, nothing blurred. The
    // rest of the box is black.
    const source = await canvasPicture(page);
    const shot = decodePng(await page.screenshot());
    assert.equal(shot.width, Math.round(width * ratio));
    let blurred = 0, unframed = 0, first = '';
    for (let y = Math.round(boxTop); y < Math.round(boxTop + boxH); y++)
      for (let x = Math.round(boxLeft); x < Math.round(boxLeft + boxW); x++) {
        const seen = shot.rgb(x, y);
        const inside = x >= left && x < left + w && y >= top && y < top + h;
        if (!inside) {
          if (seen.some((c) => c !== 0)) unframed++;
          continue;
        }
        const sx = Math.floor(((x - left + 0.5) * WIDTH) / w), sy = Math.floor(((y - top + 0.5) * HEIGHT) / h);
        let near = false;
        for (let dy = -1; dy <= 1 && !near; dy++)
          for (let dx = -1; dx <= 1 && !near; dx++) {
            const px = Math.min(WIDTH - 1, Math.max(0, sx + dx)), py = Math.min(HEIGHT - 1, Math.max(0, sy + dy));
            near = source.rgb(px, py).every((c, i) => c === seen[i]);
          }
        if (!near && blurred++ === 0) first = `(${x}, ${y}) shows ${seen} near picture pixel (${sx}, ${sy})`;
      }
    assert.equal(blurred, 0, `${blurred} screen pixels are no picture pixel near them; the first: ${first}`);
    assert.equal(unframed, 0, `${unframed} screen pixels around the picture are not black`);
  });
}

test('a player clicks, steers both balls with an arrow key, lets go, ends with Escape and leaves with a click', { timeout: limitMs(10) }, async (t) => {
  const page = await openGame(use.browser, `${use.server.url}/index.html`, { width: 800, height: 650 }, `
    window.arrowsPrevented = [];
    window.addEventListener('load', () => window.addEventListener('keydown', (event) => {
      if (event.key.startsWith('Arrow')) window.arrowsPrevented.push(event.defaultPrevented);
    }));`);
  t.diagnostic(`the first picture came ${Math.round(await page.evaluate('window.firstPictureAt'))} ms after the page began to load`);
  await waitForPicture(page, desktopPicture('the title'), "the desktop's title");
  // The window's caption is the page's.
  assert.equal(await page.evaluate("document.querySelector('title').textContent"), 'ORBIDUO  ( Program By : vornet07 ) V 1.0');
  await page.evaluate(`(() => { const exited = Module.onExit; Module.onExit = (s) => { window.exitStatus = s; exited(s); }; })()`);

  const rect = await page.evaluate(`(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  await page.click(...rect);
  // Level 0: the balls start in the top corners.
  assert.deepEqual(await ballPlaces(page), [[0, 0], [620, 0]]);

  // Held down, the arrow moves both balls down until the bar across the
  // right half stops the right one; the left one goes on.
  await page.key('down', 'ArrowDown');
  let places;
  do {
    places = await ballPlaces(page);
    assert.ok(places[1][1] <= 200, `the bar did not stop the right ball: ${places}`);
  } while (!(places[0][1] >= 300 && places[1][1] === 200));
  await page.key('up', 'ArrowDown');
  assert.equal(places[0][0], 0);
  assert.equal(places[1][0], 620);
  // Let go, they stop: once the release has been read, they stand still.
  let still = await ballPlaces(page);
  for (let same = 0; same < 30;) {
    await picturesLater(page, 1, 'play to go on after the release');
    const now = await ballPlaces(page);
    same = JSON.stringify(now) === JSON.stringify(still) ? same + 1 : 0;
    still = now;
  }
  assert.ok(still[0][1] >= places[0][1] && still[1][1] === 200, JSON.stringify(still));
  assert.ok((await page.evaluate('window.arrowsPrevented')).every((prevented) => prevented));
  assert.equal(await page.evaluate('window.scrollY'), 0);

  await page.key('down', 'Escape');
  await page.key('up', 'Escape');
  await waitForPicture(page, desktopPicture('the end screen after Escape'), "the desktop's end screen after Escape");
  await page.click(...rect);
  assert.equal(await page.waitFor('window.exitStatus != null && String(window.exitStatus)', 'the game to end'), '0');
  assert.match(await page.evaluate("document.getElementById('how').textContent"), /Thanks for playing/);
  assert.deepEqual(gameLines(page.console.map((m) => m.text).join('\n')), []);
  assert.deepEqual(page.errors, []);
});
