// The web game's page opened in a tab, with a count of the pictures the game draws: what the browser tests and the page's benchmark share.

// Counts the pictures drawn onto a canvas (SDL puts each flip's picture
// there whole), and notes when the first came, in milliseconds from the
// start of the page's loading.
const COUNT_PICTURES = `(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.picturesDrawn = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (window.picturesDrawn++ === 0) window.firstPictureAt = performance.now();
    return put.apply(this, args);
  };
})();`;

// Opens the page at `url` in a new tab and resolves once the game has drawn
// its first picture.
export async function openGame(browser, url, viewport = {}, beforeLoad = '') {
  const page = await browser.newPage(viewport);
  await page.beforeLoad(COUNT_PICTURES + beforeLoad);
  await page.goto(url);
  await page.waitFor('window.picturesDrawn > 0', 'the first picture of the game');
  return page;
}

// Waits until the game has drawn `count` more pictures than it had.
export async function picturesLater(page, count, what) {
  const now = await page.evaluate('window.picturesDrawn');
  await page.waitFor(`window.picturesDrawn >= ${now + count}`, what);
}
