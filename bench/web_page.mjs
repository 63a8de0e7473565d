// Times the web game's page in headless Chromium: from the start of its loading to the first picture, over fresh loads, and the frame period of real play with an arrow held.
// Usage: node bench/web_page.mjs [DIST] [LOADS]   (dist/web and 10 by default; on Debian 13 after scripts/web.sh)
import { join } from 'node:path';

import { launch, serve } from '../tests/web/browser.mjs';
import { openGame, picturesLater } from '../tests/web/game_page.mjs';

const [dist = join(import.meta.dirname, '../dist/web'), loads = '10'] = process.argv.slice(2);

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)}, p99 ${at(0.99).toFixed(1)}, from ${sorted[0].toFixed(1)} to ${sorted[sorted.length - 1].toFixed(1)}`;
}

// The time of every picture drawn, for the frame periods.
const NOTE_PICTURES = `(() => {
  window.pictureTimes = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.pictureTimes.push(performance.now());
    return put.apply(this, args);
  };
})();`;

const server = await serve(dist);
const browser = await launch();
try {
  const firsts = [];
  for (let i = 0; i < Number(loads); i++) {
    const page = await openGame(browser, `${server.url}/index.html`);
    firsts.push(await page.evaluate('window.firstPictureAt'));
    await page.send('Page.close');
  }
  console.log(`first picture after the page began to load, ${loads} fresh loads, ms: ${spread(firsts)}`);

  const page = await openGame(browser, `${server.url}/index.html`, {}, NOTE_PICTURES);
  await page.click(400, 300);
  await picturesLater(page, 10, 'play to begin');
  await page.key('down', 'ArrowRight');
  const from = await page.evaluate('window.pictureTimes.length');
  await picturesLater(page, 500, '500 frames of play');
  await page.key('up', 'ArrowRight');
  const times = (await page.evaluate('window.pictureTimes')).slice(from);
  const periods = times.slice(1).map((t, i) => t - times[i]);
  console.log(`frame period of play with an arrow held, ${periods.length} frames, ms: ${spread(periods)}`);
} finally {
  await browser.close();
  server.close();
}
