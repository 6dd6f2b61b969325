// The QR Code encoder's own module that turns {data, mode} records into the segments it writes.
declare module 'qrcode/lib/core/segments' {
  const segments: { fromArray(array: unknown[]): unknown[] };
  export default segments;
}
