// Reading a QR code from a picture the user chooses or drops.
import { InjectionToken } from '@angular/core';

export interface Pixels {
  data: Uint8ClampedArray;
  width: number;
  height: number;
}

// Large photos are read at this many pixels on their longer side: enough for a code that fills a
// fraction of the frame, and the decoder's time grows with the pixel count.
const MAX_SIDE = 2048;

/** Decodes an image file into RGBA pixels; rejects when the file is not an image the view can show. */
export async function decodeImageFile(file: Blob): Promise<Pixels> {
  const bitmap = await createImageBitmap(file);
  try {
    const scale = Math.min(1, MAX_SIDE / Math.max(bitmap.width, bitmap.height));
    const width = Math.max(1, Math.round(bitmap.width * scale));
    const height = Math.max(1, Math.round(bitmap.height * scale));
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (!context) throw new Error('No drawing surface');
    // Transparent parts of a PNG read as white, as they look on screen.
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, width, height);
    context.drawImage(bitmap, 0, 0, width, height);
    const image = context.getImageData(0, 0, width, height);
    return { data: image.data, width, height };
  } finally {
    bitmap.close();
  }
}

/** How the view turns a file into pixels; tests without a drawing surface provide their own. */
export const IMAGE_DECODER = new InjectionToken<(file: Blob) => Promise<Pixels>>('IMAGE_DECODER', {
  providedIn: 'root',
  factory: () => decodeImageFile,
});

/** The text of the first QR code found in `file`, or undefined when there is none or it is no image. */
export async function readQrCode(
  file: Blob,
  decode: (file: Blob) => Promise<Pixels>,
): Promise<string | undefined> {
  try {
    const [pixels, { default: jsQR }] = await Promise.all([decode(file), import('jsqr')]);
    const code = jsQR(pixels.data, pixels.width, pixels.height);
    return code === null ? undefined : code.data;
  } catch {
    return undefined;
  }
}
