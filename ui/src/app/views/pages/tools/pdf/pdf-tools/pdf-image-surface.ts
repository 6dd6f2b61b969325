// Drawing one image of a PDF at its new size and encoding it as JPEG, on whatever surface the caller
// has (a worker's own or the window's).
import { RecodeJob, RecodedImage } from './pdf-compress';

export interface Surface {
  context: CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D | null;
  toJpeg(quality: number): Promise<Blob | null>;
}

/** The size an image of `width` × `height` is drawn at so that neither side passes `maxSide` (0: any). */
export function scaledSize(width: number, height: number, maxSide: number) {
  const scale = maxSide > 0 ? Math.min(1, maxSide / Math.max(width, height)) : 1;
  return {
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
  };
}

async function decode(job: RecodeJob): Promise<ImageBitmap> {
  if (job.kind === 'jpeg')
    return createImageBitmap(new Blob([job.data as BlobPart], { type: 'image/jpeg' }), {
      // A PDF draws the samples as they are: an orientation tag in the JPEG means nothing there.
      imageOrientation: 'none',
    });
  const pixels = job.width * job.height;
  const rgba = new Uint8ClampedArray(pixels * 4);
  const rgb = job.kind === 'rgb';
  for (let i = 0; i < pixels; i++) {
    const s = rgb ? i * 3 : i;
    rgba[i * 4] = job.data[s];
    rgba[i * 4 + 1] = job.data[rgb ? s + 1 : s];
    rgba[i * 4 + 2] = job.data[rgb ? s + 2 : s];
    rgba[i * 4 + 3] = 255;
  }
  return createImageBitmap(new ImageData(rgba, job.width, job.height));
}

export async function recodeOnSurface(
  job: RecodeJob,
  surface: (width: number, height: number) => Surface,
): Promise<RecodedImage> {
  const bitmap = await decode(job);
  try {
    const { width, height } = scaledSize(bitmap.width, bitmap.height, job.maxSide);
    const { context, toJpeg } = surface(width, height);
    if (!context) throw new Error('No drawing surface');
    // Transparent parts (none in a PDF image) would turn black in a JPEG.
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, width, height);
    context.imageSmoothingQuality = 'high';
    context.drawImage(bitmap, 0, 0, width, height);
    const blob = await toJpeg(job.quality);
    if (!blob) throw new Error('The image could not be encoded');
    return { data: new Uint8Array(await blob.arrayBuffer()), width, height };
  } finally {
    bitmap.close();
  }
}
