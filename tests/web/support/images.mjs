// Two pictures of a screen compared in a page of the browser, which decodes and scales them
// the same way: both drawn at the canvas's size, then the mean absolute difference of their
// colour channels (0 the same, 255 black against white) outside the masked rectangles, and a
// picture of where they differ (red) and what was masked (blue).

const kWidth = 1280;
const kHeight = 720;

// `a` and `b` are PNG files' bytes, `masks` canvas rectangles {x, y, w, h}; resolves to
// { mean, diff } with diff a PNG's bytes.
export async function compareScreens(browser, a, b, masks = []) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const result = await page.evaluate(
      async ({ a, b, masks, width, height }) => {
        const pixels = async (base64) => {
          const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
          const bitmap = await createImageBitmap(blob);
          const canvas = new OffscreenCanvas(width, height);
          const context = canvas.getContext('2d');
          context.drawImage(bitmap, 0, 0, width, height);
          return context.getImageData(0, 0, width, height).data;
        };
        const [first, second] = await Promise.all([pixels(a), pixels(b)]);
        const canvas = new OffscreenCanvas(width, height);
        const context = canvas.getContext('2d');
        const diff = context.createImageData(width, height);
        const masked = (x, y) => masks.some((r) => x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
        let sum = 0;
        let counted = 0;
        for (let i = 0; i < first.length; i += 4) {
          const p = i / 4;
          // Over a faint copy of the first: red as strong as the difference, four times over.
          const faint = (first[i] + first[i + 1] + first[i + 2]) / 16;
          diff.data.set([faint, faint, faint, 255], i);
          if (masked(p % width, Math.floor(p / width))) {
            diff.data[i + 2] = faint + 96;
            continue;
          }
          let pixel = 0;
          for (let c = 0; c < 3; ++c) pixel += Math.abs(first[i + c] - second[i + c]);
          sum += pixel;
          ++counted;
          diff.data[i] = Math.min(255, faint + 4 * pixel);
        }
        context.putImageData(diff, 0, 0);
        const png = await canvas.convertToBlob({ type: 'image/png' });
        const bytes = new Uint8Array(await png.arrayBuffer());
        let binary = '';
        for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return { mean: sum / (counted * 3), diff: btoa(binary) };
      },
      { a: a.toString('base64'), b: b.toString('base64'), masks, width: kWidth, height: kHeight },
    );
    return { mean: result.mean, diff: Buffer.from(result.diff, 'base64') };
  } finally {
    await context.close();
  }
}
