// A payload to its QR code PNG: the smallest version at level M with segments of least length, the
// encoder's choice of the mask with the lowest penalty, drawn by our own rasteriser.
import { QR_DARK, QR_IMAGE_SIZE, QR_LIGHT, QrModules, rasterize } from './qr-raster';
import type { QRCodeSegment } from 'qrcode';

import { SymbolPlan, UTF8_ECI, planSymbol } from './qr-segments';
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

type Encoder = (plan: SymbolPlan) => QrModules;

/**
 * A segment in the form the encoder writes: mode indicator, a count of `ccBits` bits, then its data.
 * The ECI header has exactly that form with the assignment number in the place of the count and no data.
 */
interface BuiltSegment {
  mode: { id: string; bit: number; ccBits: number[] };
  getLength(): number;
  getBitsLength(): number;
  write(buffer: unknown): void;
}

const UTF8_ECI_SEGMENT: BuiltSegment = {
  mode: { id: 'ECI', bit: 0b0111, ccBits: [8, 8, 8] },
  getLength: () => UTF8_ECI,
  getBitsLength: () => 0,
  write: () => undefined,
};

type SegmentsModule = { fromArray(array: unknown[]): unknown[] };

/**
 * The encoder builds its segments from {data, mode} records and knows no ECI mode; it is taught to take
 * a segment that is built already as it is.
 */
function acceptBuiltSegments(segments: SegmentsModule): void {
  const fromArray = segments.fromArray as SegmentsModule['fromArray'] & { built?: true };
  if (fromArray.built) return;
  const patched = (array: unknown[]) =>
    array.flatMap((s) =>
      typeof (s as BuiltSegment).write === 'function' ? [s] : fromArray.call(segments, [s]),
    );
  segments.fromArray = Object.assign(patched, { built: true as const });
}

let encoder: Promise<Encoder> | undefined;

/** The QR Code encoder, fetched the first time a code is made. */
export function loadEncoder(): Promise<Encoder> {
  encoder ??= Promise.all([import('qrcode'), import('qrcode/lib/core/segments')]).then(
    ([qrcode, segmentsModule]) => {
      const create =
        qrcode.create ?? (qrcode as unknown as { default: typeof qrcode }).default.create;
      const segments = ((segmentsModule as { default?: SegmentsModule }).default ??
        segmentsModule) as SegmentsModule;
      acceptBuiltSegments(segments);
      return (plan: SymbolPlan) => {
        const list: unknown[] = plan.utf8Eci ? [UTF8_ECI_SEGMENT, ...plan.segments] : plan.segments;
        const symbol = create(list as QRCodeSegment[], {
          errorCorrectionLevel: 'M',
          version: plan.version,
        });
        const { size, data } = symbol.modules;
        return { size, dark: (row: number, column: number) => data[row * size + column] === 1 };
      };
    },
  );
  return encoder;
}

/** Encodes `payload`; throws PayloadTooLong when it does not fit any version. */
export function encodeQr(
  encode: Encoder,
  payload: string,
): { modules: QrModules; version: number } {
  const plan = planSymbol(payload);
  if (!plan) throw new PayloadTooLong();
  return { modules: encode(plan), version: plan.version };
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
