// Re-encoding a PDF's images as JPEG on the drawing surface: in a worker with its own surface where the
// web view has one, so the window keeps answering through a document of many photos; on the window's
// own surface otherwise. The PDF tools reach it through a token, so tests can stand in for the surface.
import { InjectionToken } from '@angular/core';

import { ImageRecoder, RecodeJob, RecodedImage } from './pdf-compress';
import { recodeOnSurface } from './pdf-image-surface';

export const PDF_IMAGE_RECODER = new InjectionToken<ImageRecoder>('PDF_IMAGE_RECODER', {
  providedIn: 'root',
  factory: () => new WorkerRecoder(),
});

type Reply = { id: number; image?: RecodedImage; error?: string };

class WorkerRecoder implements ImageRecoder {
  private worker: Worker | null | undefined;
  private nextId = 0;
  private readonly pending = new Map<
    number,
    { resolve: (image: RecodedImage) => void; reject: (e: Error) => void }
  >();

  recode(job: RecodeJob): Promise<RecodedImage> {
    const worker = this.start();
    if (!worker) return recodeOnSurface(job, (w, h) => surfaceInWindow(w, h));
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      worker.postMessage({ id, job });
    });
  }

  private start(): Worker | null {
    if (this.worker !== undefined) return this.worker;
    try {
      if (typeof OffscreenCanvas === 'undefined') throw new Error('no surface in workers');
      const worker = new Worker(new URL('./pdf-image.worker', import.meta.url), { type: 'module' });
      worker.onmessage = (event: MessageEvent<Reply>) => {
        const waiting = this.pending.get(event.data.id);
        this.pending.delete(event.data.id);
        if (!waiting) return;
        if (event.data.image) waiting.resolve(event.data.image);
        else waiting.reject(new Error(event.data.error ?? 'The image could not be re-encoded'));
      };
      worker.onerror = () => {
        // A worker that cannot run: what waits is done on the window's surface instead.
        this.worker = null;
        worker.terminate();
        for (const [, waiting] of this.pending)
          waiting.reject(new Error('The image worker stopped'));
        this.pending.clear();
      };
      this.worker = worker;
    } catch {
      this.worker = null;
    }
    return this.worker;
  }
}

function surfaceInWindow(width: number, height: number) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return {
    context: canvas.getContext('2d'),
    toJpeg: (quality: number) =>
      new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', quality)),
  };
}
