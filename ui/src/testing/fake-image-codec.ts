// Stands in for the web view's drawing surface, which the test DOM does not have.
import {
  EncodeRequest,
  ImageCodec,
  LoadedImage,
} from '../app/views/pages/tools/image/image-tools/image-codec';

/** Stands in for the drawing surface: "decodes" files to the size given, and records every encoding. */
export class FakeImageCodec implements ImageCodec {
  readonly encoded: EncodeRequest[] = [];
  sizes = new Map<string, [number, number]>();
  loadError = '';
  encodeError = '';
  /** What every encoding gives; 2 KiB of filler by default. */
  encodedBytes: Uint8Array<ArrayBuffer> | undefined;

  async load(file: File): Promise<LoadedImage> {
    if (this.loadError) throw new Error(this.loadError);
    const [width, height] = this.sizes.get(file.name) ?? [1000, 500];
    return {
      name: file.name,
      width,
      height,
      size: file.size,
      type: file.type,
      url: '',
      source: {} as ImageBitmap,
    };
  }

  async encode(_: LoadedImage, request: EncodeRequest): Promise<Blob> {
    if (this.encodeError) throw new Error(this.encodeError);
    this.encoded.push(request);
    return new Blob([this.encodedBytes ?? 'x'.repeat(2048)], { type: request.type });
  }

  release(): void {}
}
