// PDF tools: images to PDF, text to PDF, the facts of a PDF file, and merging and splitting PDF files.
// Everything runs in the window with pdf-lib; the made files leave through the shell's save dialog.
import { Component, OnDestroy, computed, inject, signal } from '@angular/core';
import { NgTemplateOutlet } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { ButtonDirective } from 'primeng/button';
import { InputText } from 'primeng/inputtext';
import { ProgressBar } from 'primeng/progressbar';
import { Textarea } from 'primeng/textarea';
import { Tooltip } from 'primeng/tooltip';

import { errorText } from '../../../../../core/bridge';
import { saveDownload } from '../../../../../core/download';
import { formatFileSize } from '../../../../../core/format';
import { Notifications } from '../../../../../core/notifications';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { IMAGE_CODEC } from '../../image/image-tools/image-codec';
import {
  OpenedPdf,
  PdfImage,
  imagesToPdf,
  mergePdfs,
  openPdf,
  splitPdf,
  textToPdf,
} from './pdf-documents';
import { baseName, parseRanges, partFileName, pdfFileName } from './pdf-layout';
import { zipArchive } from './zip-archive';
import { compressPdf } from './pdf-compress';
import { PDF_IMAGE_RECODER } from './pdf-image-recoder';

type PdfMode =
  'images-to-pdf' | 'text-to-pdf' | 'pdf-info' | 'merge-pdf' | 'split-pdf' | 'compress-pdf';

/** A compressed file, before and after. */
interface Compressed {
  name: string;
  before: number;
  after: number;
  images: number;
  recoded: number;
}

interface ImageEntry extends PdfImage {
  id: number;
  name: string;
  width: number;
  height: number;
  /** Thumbnail address, released when the entry goes. */
  url: string;
}

interface PdfEntry extends OpenedPdf {
  id: number;
}

const GENERATING = 'Generating PDF...';
const GENERATED = 'PDF generated successfully!';
const FAILED = 'Error generating PDF';

/** Moves the entry at `index` by `by` places; a move past either end leaves the list as it is. */
export function moved<T>(list: T[], index: number, by: -1 | 1): T[] {
  const to = index + by;
  if (to < 0 || to >= list.length) return list;
  const copy = [...list];
  [copy[index], copy[to]] = [copy[to], copy[index]];
  return copy;
}

@Component({
  selector: 'app-pdf-tools',
  imports: [
    ButtonDirective,
    FormsModule,
    NgTemplateOutlet,
    InputText,
    ProgressBar,
    Textarea,
    Tooltip,
    ToolHeader,
  ],
  templateUrl: './pdf-tools.html',
  host: { class: 'flex min-h-0 flex-1 flex-col' },
})
export class PdfTools implements OnDestroy {
  private readonly codec = inject(IMAGE_CODEC);
  private readonly notifications = inject(Notifications);
  private readonly recoder = inject(PDF_IMAGE_RECODER);

  protected readonly modes: { id: PdfMode; label: string; icon: string }[] = [
    { id: 'images-to-pdf', label: 'Images to PDF', icon: 'pi pi-images' },
    { id: 'text-to-pdf', label: 'Text to PDF', icon: 'pi pi-align-left' },
    { id: 'pdf-info', label: 'PDF Info', icon: 'pi pi-info-circle' },
    { id: 'merge-pdf', label: 'Merge PDF', icon: 'pi pi-clone' },
    { id: 'split-pdf', label: 'Split PDF', icon: 'pi pi-copy' },
    { id: 'compress-pdf', label: 'Compress PDF', icon: 'pi pi-compress' },
  ];
  protected readonly qualities = [
    { value: 0.5, label: 'Smallest' },
    { value: 0.7, label: 'Balanced' },
    { value: 0.85, label: 'Best quality' },
  ];
  protected readonly sides = [
    { value: 1200, label: '1200 px' },
    { value: 1600, label: '1600 px' },
    { value: 2400, label: '2400 px' },
    { value: 0, label: 'Keep size' },
  ];
  protected readonly formatFileSize = formatFileSize;

  protected readonly mode = signal<PdfMode>('images-to-pdf');
  protected readonly images = signal<ImageEntry[]>([]);
  protected readonly textTitle = signal('');
  protected readonly textContent = signal('');
  protected readonly info = signal<OpenedPdf | null>(null);
  protected readonly mergeFiles = signal<PdfEntry[]>([]);
  protected readonly splitFile = signal<OpenedPdf | null>(null);
  protected readonly splitRanges = signal('');
  protected readonly compressFile = signal<OpenedPdf | null>(null);
  private compressBytes: Uint8Array | null = null;
  protected readonly quality = signal(0.7);
  protected readonly maxSide = signal(1600);
  protected readonly compressed = signal<Compressed | null>(null);
  protected readonly processing = signal(false);
  protected readonly reading = signal(0);
  // What the last run of each mode said; a mode shows its own beside the button that made it, and an
  // input of the mode changed since takes it away, since it no longer speaks of what is shown.
  private readonly statuses = signal<Partial<Record<PdfMode, string>>>({});
  protected readonly status = computed(() => this.statuses()[this.mode()] ?? '');
  /** Pages done and in all, while a merge or split runs. */
  protected readonly progress = signal<{ done: number; total: number } | null>(null);

  protected readonly hasText = computed(() => this.textContent().trim() !== '');
  protected readonly mergePages = computed(() =>
    this.mergeFiles().reduce((sum, f) => sum + f.pages, 0),
  );
  protected readonly rangeProblem = computed(() => {
    const file = this.splitFile();
    if (!file) return '';
    const ranges = parseRanges(this.splitRanges(), file.pages);
    return typeof ranges === 'string' ? ranges : '';
  });
  protected readonly progressPercent = computed(() => {
    const p = this.progress();
    return p && p.total > 0 ? Math.round((100 * p.done) / p.total) : 0;
  });

  private nextId = 0;

  ngOnDestroy(): void {
    for (const image of this.images()) URL.revokeObjectURL(image.url);
  }

  protected selectMode(mode: PdfMode): void {
    this.mode.set(mode);
  }

  protected clear(): void {
    for (const image of this.images()) URL.revokeObjectURL(image.url);
    this.images.set([]);
    this.textTitle.set('');
    this.textContent.set('');
    this.info.set(null);
    this.mergeFiles.set([]);
    this.splitFile.set(null);
    this.splitRanges.set('');
    this.compressFile.set(null);
    this.compressBytes = null;
    this.compressed.set(null);
    this.statuses.set({});
  }

  private setStatus(mode: PdfMode, text: string): void {
    this.statuses.update((all) => ({ ...all, [mode]: text }));
  }

  /** An input of `mode` changed: what its last run said is no longer about what is shown. */
  protected inputChanged(mode: PdfMode): void {
    if (this.statuses()[mode] && !this.processing()) this.setStatus(mode, '');
    if (mode === 'compress-pdf' && !this.processing()) this.compressed.set(null);
  }

  protected editText(field: 'title' | 'content', text: string): void {
    (field === 'title' ? this.textTitle : this.textContent).set(text);
    this.inputChanged('text-to-pdf');
  }

  /** The chosen files of an input, which is then reset so the same files can be chosen again. */
  private takeFiles(event: Event): File[] {
    const input = event.target as HTMLInputElement;
    const files = Array.from(input.files ?? []);
    input.value = '';
    return files;
  }

  protected async onImagesChosen(event: Event): Promise<void> {
    const files = this.takeFiles(event);
    this.reading.update((n) => n + 1);
    try {
      // Decoded one after another, so the list keeps the order in which the files were chosen.
      for (const file of files) {
        const entry = await this.readImage(file).catch((e) => {
          this.fail('Image Not Added', errorText(e));
          return null;
        });
        if (entry) {
          this.images.update((list) => [...list, entry]);
          this.inputChanged('images-to-pdf');
        }
      }
    } finally {
      this.reading.update((n) => n - 1);
    }
  }

  private async readImage(file: File): Promise<ImageEntry> {
    if (!file.type.startsWith('image/')) throw new Error(`${file.name} is not an image file`);
    const loaded = await this.codec.load(file);
    try {
      const { width, height } = loaded;
      let type: PdfImage['type'];
      let blob: Blob = file;
      if (file.type === 'image/png' || file.type === 'image/jpeg') {
        type = file.type;
      } else {
        // A PDF holds PNG and JPEG images; anything else (WebP, GIF) is converted to PNG first.
        type = 'image/png';
        blob = await this.codec.encode(loaded, { width, height, type, quality: 1 });
      }
      const bytes = new Uint8Array(await blob.arrayBuffer());
      return {
        id: this.nextId++,
        name: file.name,
        width,
        height,
        type,
        bytes,
        url: URL.createObjectURL(blob),
      };
    } finally {
      this.codec.release(loaded);
    }
  }

  protected moveImage(index: number, by: -1 | 1): void {
    this.images.update((list) => moved(list, index, by));
    this.inputChanged('images-to-pdf');
  }

  protected removeImage(index: number): void {
    const gone = this.images()[index];
    if (gone) URL.revokeObjectURL(gone.url);
    this.images.update((list) => list.filter((_, i) => i !== index));
    this.inputChanged('images-to-pdf');
  }

  async generateFromImages(): Promise<void> {
    const images = this.images();
    if (images.length === 0) return;
    await this.generate('images-to-pdf', () => imagesToPdf(images), 'images-output.pdf');
  }

  async generateFromText(): Promise<void> {
    const content = this.textContent().trim();
    if (!content) return;
    const title = this.textTitle().trim() || 'Document';
    await this.generate('text-to-pdf', () => textToPdf(title, content), pdfFileName(title));
  }

  private async generate(
    mode: PdfMode,
    write: () => Promise<Uint8Array>,
    fileName: string,
  ): Promise<void> {
    if (this.processing()) return;
    this.processing.set(true);
    this.setStatus(mode, GENERATING);
    try {
      this.save(await write(), fileName);
      this.setStatus(mode, GENERATED);
    } catch (e) {
      this.setStatus(mode, `${FAILED}: ${errorText(e)}`);
    } finally {
      this.processing.set(false);
    }
  }

  /**
   * Reads the PDF files chosen in `event`, reporting each one that cannot be used. With `unknownPages`,
   * a PDF whose pages cannot be counted is taken with a count of 0.
   */
  private async openChosen(event: Event, unknownPages = false): Promise<OpenedPdf[]> {
    const files = this.takeFiles(event);
    const opened: OpenedPdf[] = [];
    this.reading.update((n) => n + 1);
    try {
      for (const file of files) {
        try {
          const bytes = new Uint8Array(await file.arrayBuffer());
          opened.push(await openPdf(file.name, bytes, { unknownPages }));
        } catch (e) {
          this.fail('Cannot Read PDF', errorText(e));
        }
      }
    } finally {
      this.reading.update((n) => n - 1);
    }
    return opened;
  }

  protected async onInfoChosen(event: Event): Promise<void> {
    // The facts of any PDF are shown, a damaged one's with the pages it is known to have, or "Unknown".
    const [pdf] = await this.openChosen(event, true);
    if (pdf) this.info.set(pdf);
  }

  protected async onMergeChosen(event: Event): Promise<void> {
    const opened = await this.openChosen(event);
    this.mergeFiles.update((list) => [
      ...list,
      ...opened.map((f) => ({ ...f, id: this.nextId++ })),
    ]);
    if (opened.length > 0) this.inputChanged('merge-pdf');
  }

  protected moveMergeFile(index: number, by: -1 | 1): void {
    this.mergeFiles.update((list) => moved(list, index, by));
    this.inputChanged('merge-pdf');
  }

  protected removeMergeFile(index: number): void {
    this.mergeFiles.update((list) => list.filter((_, i) => i !== index));
    this.inputChanged('merge-pdf');
  }

  protected async onSplitChosen(event: Event): Promise<void> {
    const [pdf] = await this.openChosen(event);
    if (pdf) {
      this.splitFile.set(pdf);
      this.splitRanges.set('');
      this.inputChanged('split-pdf');
    }
  }

  protected async onCompressChosen(event: Event): Promise<void> {
    const [file] = this.takeFiles(event);
    if (!file) return;
    this.reading.update((n) => n + 1);
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const opened = await openPdf(file.name, bytes);
      if (!opened.document) throw new Error(`${file.name} is damaged: it cannot be rewritten`);
      this.compressFile.set(opened);
      this.compressBytes = bytes;
      this.compressed.set(null);
      this.inputChanged('compress-pdf');
    } catch (e) {
      this.fail('Cannot Read PDF', errorText(e));
    } finally {
      this.reading.update((n) => n - 1);
    }
  }

  async compress(): Promise<void> {
    const file = this.compressFile();
    const bytes = this.compressBytes;
    if (!file || !bytes) return;
    const options = { quality: this.quality(), maxSide: this.maxSide() };
    await this.runLong('compress-pdf', 'Compressing PDF...', '', async () => {
      const result = await compressPdf(bytes, options, this.recoder, this.report);
      this.compressed.set({ name: file.name, ...result });
      if (result.after < result.before) {
        this.save(result.bytes, `${baseName(file.name)}-compressed.pdf`);
        const saved = Math.round((100 * (result.before - result.after)) / result.before);
        this.setStatus(
          'compress-pdf',
          `Compressed ${formatFileSize(result.before)} to ${formatFileSize(result.after)} (${saved}% smaller)`,
        );
      } else {
        this.setStatus(
          'compress-pdf',
          'This file is already as small as these settings make it; nothing was saved',
        );
      }
    });
  }

  async merge(): Promise<void> {
    const files = this.mergeFiles();
    if (files.length < 2) return;
    await this.runLong(
      'merge-pdf',
      'Merging PDF files...',
      'Merged ' + this.mergePages() + ' pages',
      async () => {
        this.save(await mergePdfs(files, this.report), 'merged.pdf');
      },
    );
  }

  async split(): Promise<void> {
    const file = this.splitFile();
    if (!file) return;
    const ranges = parseRanges(this.splitRanges(), file.pages);
    if (typeof ranges === 'string') return;
    const base = baseName(file.name);
    await this.runLong(
      'split-pdf',
      'Splitting PDF...',
      `Split into ${ranges.length} ${ranges.length === 1 ? 'file' : 'files'}`,
      async () => {
        const parts = await splitPdf(file, ranges, this.report);
        if (parts.length === 1) {
          this.save(parts[0], partFileName(base, ranges[0]));
        } else {
          const zip = zipArchive(
            parts.map((bytes, i) => ({ name: partFileName(base, ranges[i]), bytes })),
          );
          saveDownload(
            new Blob([zip as BlobPart], { type: 'application/zip' }),
            `${base}-pages.zip`,
          );
        }
      },
    );
  }

  private readonly report = (done: number, total: number) => this.progress.set({ done, total });

  private async runLong(
    mode: PdfMode,
    working: string,
    finished: string,
    work: () => Promise<void>,
  ): Promise<void> {
    if (this.processing()) return;
    this.processing.set(true);
    this.setStatus(mode, working);
    this.progress.set({ done: 0, total: 1 });
    try {
      await work();
      if (finished) this.setStatus(mode, finished);
    } catch (e) {
      this.setStatus(mode, `${FAILED}: ${errorText(e)}`);
    } finally {
      this.processing.set(false);
      this.progress.set(null);
    }
  }

  private save(bytes: Uint8Array, fileName: string): void {
    saveDownload(new Blob([bytes as BlobPart], { type: 'application/pdf' }), fileName);
  }

  private fail(summary: string, detail: string): void {
    this.notifications.error(summary, detail, 5000);
  }
}
