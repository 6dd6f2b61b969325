/// <reference lib="webworker" />
// Re-encodes the images of a PDF being compressed away from the window's thread.
import { RecodeJob } from './pdf-compress';
import { recodeOnSurface } from './pdf-image-surface';

addEventListener('message', (event: MessageEvent<{ id: number; job: RecodeJob }>) => {
  const { id, job } = event.data;
  recodeOnSurface(job, (width, height) => {
    const canvas = new OffscreenCanvas(width, height);
    return {
      context: canvas.getContext('2d'),
      toJpeg: (quality) => canvas.convertToBlob({ type: 'image/jpeg', quality }),
    };
  }).then(
    (image) => postMessage({ id, image }, [image.data.buffer]),
    (error) => postMessage({ id, error: String(error?.message ?? error) }),
  );
});
