// Decoding, scaling and encoding images on the web view's drawing surface. The view reaches it through
// the IMAGE_CODEC token, so its tests can stand in for the surface, which the test DOM does not have.
import { InjectionToken } from '@angular/core';

import { MAX_IMAGE_SIDE, headerPixelSize, tooLarge } from './image-header';

export type OutputType = 'image/png' | 'image/jpeg' | 'image/webp';

export interface LoadedImage {
  name: string;
  width: number;
  height: number;
  size: number;
  type: string;
  /** An object address of the file, for the preview; released by `release`. */
  url: string;
  /** What the surface draws. */
  source: CanvasImageSource;
}

export interface EncodeRequest {
  width: number;
  height: number;
  type: OutputType;
  /** 0 to 1; used by JPEG and WebP. */
  quality: number;
}

export interface ImageCodec {
  /** Decodes `file`; rejects with a text for the user when it is too large or cannot be decoded. */
  load(file: File): Promise<LoadedImage>;
  /** Draws `image` at the asked size and encodes it; the blob's type is always the asked type. */
  encode(image: LoadedImage, request: EncodeRequest): Promise<Blob>;
  release(image: LoadedImage): void;
}

export const IMAGE_CODEC = new InjectionToken<ImageCodec>('IMAGE_CODEC', {
  providedIn: 'root',
  factory: () => new CanvasCodec(),
});

/** "4,000 x 3,000". */
export function sizeText(width: number, height: number): string {
  return `${width.toLocaleString('en-US')} x ${height.toLocaleString('en-US')}`;
}

export function tooLargeMessage(name: string, width: number, height: number): string {
  return (
    `${name} is ${sizeText(width, height)} pixels; ` +
    `the largest image these tools open is ${sizeText(MAX_IMAGE_SIDE, MAX_IMAGE_SIDE)}`
  );
}

class CanvasCodec implements ImageCodec {
  async load(file: File): Promise<LoadedImage> {
    // The header tells the size of the common types before decoding spends memory on it.
    const head = headerPixelSize(new Uint8Array(await file.slice(0, 64 * 1024).arrayBuffer()));
    if (head && tooLarge(head))
      throw new Error(tooLargeMessage(file.name, head.width, head.height));
    const url = URL.createObjectURL(file);
    const image = new Image();
    image.src = url;
    try {
      await image.decode();
    } catch {
      URL.revokeObjectURL(url);
      throw new Error(`${file.name} could not be read as an image`);
    }
    const { naturalWidth: width, naturalHeight: height } = image;
    if (width === 0 || height === 0 || tooLarge({ width, height })) {
      URL.revokeObjectURL(url);
      throw new Error(
        width && height
          ? tooLargeMessage(file.name, width, height)
          : `${file.name} has no size to draw`,
      );
    }
    // Drawn from decoded pixels kept aside: an image element may drop its decoded data and decode the
    // file again on every draw, which for a 12-megapixel photo costs more than the encoding.
    const source = await createImageBitmap(image).catch(() => image);
    return { name: file.name, width, height, size: file.size, type: file.type, url, source };
  }

  async encode(image: LoadedImage, { width, height, type, quality }: EncodeRequest): Promise<Blob> {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('The drawing surface is not available');
    // JPEG has no transparency: without a white ground, transparent parts would turn black.
    if (type === 'image/jpeg') {
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, width, height);
    }
    if (width !== image.width || height !== image.height) {
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'high';
    }
    context.drawImage(image.source, 0, 0, width, height);
    try {
      const blob = await new Promise<Blob | null>((resolve) =>
        canvas.toBlob(resolve, type, quality),
      );
      if (blob && blob.type === type) return blob;
      if (type === 'image/webp')
        return await encodeWebp(context.getImageData(0, 0, width, height), quality);
      throw new Error(`The drawing surface could not encode ${type}`);
    } finally {
      // The web view caps the memory of all surfaces together, and an unreferenced surface keeps its
      // pixels until it is collected: a few 12-megapixel runs in a row would be refused without this.
      canvas.width = 0;
      canvas.height = 0;
    }
  }

  release(image: LoadedImage): void {
    URL.revokeObjectURL(image.url);
    if (image.source instanceof ImageBitmap) image.source.close();
  }
}

// The web view's surface writes PNG and JPEG but not WebP; a WebAssembly build of the reference WebP
// encoder does, fetched from the application's own files the first time it is needed.
let webpEncoder: Promise<typeof import('@jsquash/webp/encode')> | undefined;

function loadWebpEncoder() {
  webpEncoder ??= import('@jsquash/webp/encode').then(async (codec) => {
    await codec.init({ locateFile: (file: string) => `/wasm/${file}` });
    return codec;
  });
  webpEncoder.catch(() => (webpEncoder = undefined));
  return webpEncoder;
}

async function encodeWebp(pixels: ImageData, quality: number): Promise<Blob> {
  const codec = await loadWebpEncoder();
  const bytes = await codec.default(pixels, { quality: Math.round(quality * 100) });
  return new Blob([bytes], { type: 'image/webp' });
}
