// Image tools: one image at a time, chosen or dropped, resized, converted or re-encoded as JPEG on the
// web view's drawing surface, and saved through the shell's save dialog. Nothing is stored.
import { Component, OnDestroy, computed, inject, signal } from '@angular/core';
import { ButtonDirective } from 'primeng/button';
import { Checkbox } from 'primeng/checkbox';
import { FormsModule } from '@angular/forms';
import { Slider } from 'primeng/slider';
import { Tooltip } from 'primeng/tooltip';

import { errorText } from '../../../../../core/bridge';
import { saveDownload } from '../../../../../core/download';
import { formatFileSize } from '../../../../../core/format';
import { Notifications } from '../../../../../core/notifications';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { ToolTabs } from '../../../../../shared/tool-tabs/tool-tabs';
import { IMAGE_CODEC, LoadedImage, OutputType } from './image-codec';
import { MAX_IMAGE_SIDE } from './image-header';

type ImageTab = 'resize' | 'convert' | 'compress';

/** What Process is asked to make: the size, the type and the quality of the encoding. */
interface ImageRequest {
  width: number;
  height: number;
  type: OutputType;
  quality: number;
}

interface ImageResult {
  blob: Blob;
  type: OutputType;
  width: number;
  height: number;
  /** The tab and the request it was made from: it is shown only while those are still what is set. */
  tab: ImageTab;
  request: ImageRequest;
}

const sameRequest = (a: ImageRequest, b: ImageRequest) =>
  a.width === b.width && a.height === b.height && a.type === b.type && a.quality === b.quality;

const ENCODABLE: readonly string[] = ['image/png', 'image/jpeg', 'image/webp'];
const DEFAULT_QUALITY = 0.92;

/** The file name extension of an encoded type. */
export function extensionOf(type: OutputType): string {
  return { 'image/png': 'png', 'image/jpeg': 'jpg', 'image/webp': 'webp' }[type];
}

/** The integer a field's text starts with, 0 when it starts with none. */
export function leadingInteger(text: string): number {
  const match = /^\s*(\d+)/.exec(text);
  return match ? Math.min(Number(match[1]), Number.MAX_SAFE_INTEGER) : 0;
}

@Component({
  selector: 'app-image-tools',
  imports: [ButtonDirective, Checkbox, FormsModule, Slider, Tooltip, ToolHeader, ToolTabs],
  templateUrl: './image-tools.html',
  host: { class: 'flex min-h-0 flex-1 flex-col' },
})
export class ImageTools implements OnDestroy {
  private readonly codec = inject(IMAGE_CODEC);
  private readonly notifications = inject(Notifications);

  protected readonly tabs: { id: ImageTab; label: string }[] = [
    { id: 'resize', label: 'Resize' },
    { id: 'convert', label: 'Convert' },
    { id: 'compress', label: 'Compress' },
  ];
  protected readonly formats: { type: OutputType; label: string }[] = [
    { type: 'image/png', label: 'PNG' },
    { type: 'image/jpeg', label: 'JPEG' },
    { type: 'image/webp', label: 'WebP' },
  ];
  protected readonly maxSide = MAX_IMAGE_SIDE;
  protected readonly formatFileSize = formatFileSize;

  protected readonly activeTab = signal<ImageTab>('resize');
  protected readonly image = signal<LoadedImage | null>(null);
  protected readonly result = signal<ImageResult | null>(null);
  protected readonly targetWidth = signal(0);
  protected readonly targetHeight = signal(0);
  protected readonly maintainRatio = signal(true);
  protected readonly aspectRatio = signal(1);
  protected readonly outputFormat = signal<OutputType>('image/png');
  protected readonly quality = signal(80);
  protected readonly processing = signal(false);
  protected readonly loading = signal(false);
  protected readonly dragOver = signal(false);

  /** Why Process cannot run on the Resize tab, or empty. */
  protected readonly sizeProblem = computed(() => {
    if (this.activeTab() !== 'resize') return '';
    const [w, h] = [this.targetWidth(), this.targetHeight()];
    if (w < 1 || h < 1) return 'Enter a width and height of at least 1 pixel';
    if (w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE)
      return `Width and height can be at most ${MAX_IMAGE_SIDE.toLocaleString('en-US')} pixels`;
    return '';
  });

  /**
   * The result, while the tab and options it was made with are still the ones set: a result never sits
   * beside options it was not made from (a changed size, another format), and shows again when they
   * are set back.
   */
  protected readonly shownResult = computed(() => {
    const result = this.result();
    const image = this.image();
    if (!result || !image || this.sizeProblem()) return null;
    return result.tab === this.activeTab() && sameRequest(result.request, this.request(image))
      ? result
      : null;
  });

  protected readonly resultText = computed(() => {
    const result = this.shownResult();
    if (!result) return '';
    const label = this.formats.find((f) => f.type === result.type)!.label;
    return `${label} · ${result.width} x ${result.height} · ${formatFileSize(result.blob.size)}`;
  });

  ngOnDestroy(): void {
    const image = this.image();
    if (image) this.codec.release(image);
  }

  protected selectTab(tab: ImageTab): void {
    this.activeTab.set(tab);
  }

  protected onFileChosen(event: Event): void {
    const input = event.target as HTMLInputElement;
    const file = input.files?.[0];
    // Reset, so choosing the same file again loads it again.
    input.value = '';
    if (file) void this.loadFile(file);
  }

  protected onDragOver(event: DragEvent): void {
    event.preventDefault();
    this.dragOver.set(true);
  }

  protected onDrop(event: DragEvent): void {
    event.preventDefault();
    this.dragOver.set(false);
    const file = event.dataTransfer?.files?.[0];
    if (file) void this.loadFile(file);
  }

  async loadFile(file: File): Promise<void> {
    if (!file.type.startsWith('image/')) {
      this.fail('Not an Image', `${file.name} is not an image file`);
      return;
    }
    this.loading.set(true);
    try {
      const loaded = await this.codec.load(file);
      const previous = this.image();
      if (previous) this.codec.release(previous);
      this.image.set(loaded);
      this.targetWidth.set(loaded.width);
      this.targetHeight.set(loaded.height);
      this.aspectRatio.set(loaded.width / loaded.height);
      this.result.set(null);
    } catch (e) {
      this.fail('Cannot Open Image', errorText(e));
    } finally {
      this.loading.set(false);
    }
  }

  protected onWidthInput(text: string): void {
    const width = leadingInteger(text);
    this.targetWidth.set(width);
    if (this.maintainRatio() && this.aspectRatio() > 0)
      this.targetHeight.set(Math.round(width / this.aspectRatio()));
  }

  protected onHeightInput(text: string): void {
    const height = leadingInteger(text);
    this.targetHeight.set(height);
    if (this.maintainRatio() && this.aspectRatio() > 0)
      this.targetWidth.set(Math.round(height * this.aspectRatio()));
  }

  protected clear(): void {
    const image = this.image();
    if (image) this.codec.release(image);
    this.image.set(null);
    this.result.set(null);
    this.targetWidth.set(0);
    this.targetHeight.set(0);
  }

  async process(): Promise<void> {
    const image = this.image();
    if (!image || this.processing() || this.loading() || this.sizeProblem()) return;
    const request = this.request(image);
    this.processing.set(true);
    try {
      const blob = await this.codec.encode(image, request);
      this.result.set({
        blob,
        type: request.type,
        width: request.width,
        height: request.height,
        tab: this.activeTab(),
        request,
      });
    } catch (e) {
      this.fail('Processing Failed', errorText(e));
    } finally {
      this.processing.set(false);
    }
  }

  protected download(): void {
    const result = this.shownResult();
    if (result) saveDownload(result.blob, `processed.${extensionOf(result.type)}`);
  }

  private request(image: LoadedImage): ImageRequest {
    switch (this.activeTab()) {
      case 'resize': {
        // The source's own type where the surface can write it, else PNG.
        const type = (ENCODABLE.includes(image.type) ? image.type : 'image/png') as OutputType;
        const [width, height] = [this.targetWidth(), this.targetHeight()];
        return { width, height, type, quality: DEFAULT_QUALITY };
      }
      case 'convert':
        return {
          width: image.width,
          height: image.height,
          type: this.outputFormat(),
          quality: DEFAULT_QUALITY,
        };
      case 'compress':
        return {
          width: image.width,
          height: image.height,
          type: 'image/jpeg' as const,
          quality: this.quality() / 100,
        };
    }
  }

  private fail(summary: string, detail: string): void {
    this.notifications.error(summary, detail, 5000);
  }
}
