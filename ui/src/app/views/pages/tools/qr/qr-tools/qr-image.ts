// A payload to its QR code PNG: the smallest version at level M with segments of least length, the
// encoder's choice of the mask with the lowest penalty, drawn by our own rasteriser.
import { QR_DARK, QR_IMAGE_SIZE, QR_LIGHT, QrModules, rasterize } from './qr-raster';
import type { QRCodeSegment } from 'qrcode';

import { Segment, planSymbol } from './qr-segments';
import { twoColorPng } from './png-writer';

export interface QrImage {
  png: Uint8Array;
  version: number;
  /** Modules per side. */
  size: number;
}

/** Thrown when the payload does not fit a version-40 symbol. */
export class PayloadTooLong extends Error {
  constructor() {
    super('The payload does not fit in a QR code');
  }
}

type Encoder = (segments: Segment[], version: number) => QrModules;

let encoder: Promise<Encoder> | undefined;

/** The QR Code encoder, fetched the first time a code is made. */
export function loadEncoder(): Promise<Encoder> {
  encoder ??= import('qrcode').then((qrcode) => {
    const create =
      qrcode.create ?? (qrcode as unknown as { default: typeof qrcode }).default.create;
    return (segments: Segment[], version: number) => {
      const symbol = create(segments as QRCodeSegment[], { errorCorrectionLevel: 'M', version });
      const { size, data } = symbol.modules;
      return { size, dark: (row: number, column: number) => data[row * size + column] === 1 };
    };
  });
  return encoder;
}

/** Encodes `payload`; throws PayloadTooLong when it does not fit any version. */
export function encodeQr(
  encode: Encoder,
  payload: string,
): { modules: QrModules; version: number } {
  const plan = planSymbol(payload);
  if (!plan) throw new PayloadTooLong();
  return { modules: encode(plan.segments, plan.version), version: plan.version };
}

/** The modules as a PNG of `imageSize` pixels per side (the view always uses 256). */
export function drawQr(modules: QrModules, imageSize = QR_IMAGE_SIZE): Uint8Array {
  return twoColorPng(rasterize(modules, imageSize), imageSize, [QR_LIGHT, QR_DARK]);
}

/** Encodes `payload` and draws it at 256 × 256; throws PayloadTooLong when it does not fit. */
export function makeQrImage(encode: Encoder, payload: string): QrImage {
  const { modules, version } = encodeQr(encode, payload);
  return { png: drawQr(modules), version, size: modules.size };
}
