// QR codes: text, a Wi-Fi network or a contact card made into a QR code image to download or copy, and
// a QR code read back from a picture.
import { Component, PendingTasks, computed, inject, signal } from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonDirective } from 'primeng/button';
import { InputText } from 'primeng/inputtext';
import { Textarea } from 'primeng/textarea';
import { Tooltip } from 'primeng/tooltip';

import { copyPng, copyText } from '../../../../../core/clipboard';
import { logDevError } from '../../../../../core/dev-log';
import { saveDownload } from '../../../../../core/download';
import { Notifications } from '../../../../../core/notifications';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { ToolTabs } from '../../../../../shared/tool-tabs/tool-tabs';
import { PayloadTooLong, loadEncoder, makeQrImage } from './qr-image';
import { EncryptionType, contactPayload, textPayload, wifiPayload } from './qr-payload';
import { IMAGE_DECODER, readQrCode } from './qr-reader';
import { MAX_BYTES_M, MAX_DIGITS_M, byteLength, needsUtf8Eci } from './qr-segments';

type QrTab = 'generate' | 'wifi' | 'vcard' | 'read';

interface QrResult {
  png: Uint8Array;
  dataUrl: string;
}

/** What the Read QR tab shows: nothing yet, a reading in progress, the text found, or none found. */
type ReadState =
  { kind: 'idle' } | { kind: 'reading' } | { kind: 'found'; text: string } | { kind: 'none' };

const TABS: readonly { id: QrTab; label: string }[] = [
  { id: 'generate', label: 'Text/URL' },
  { id: 'wifi', label: 'WiFi' },
  { id: 'vcard', label: 'vCard' },
  { id: 'read', label: 'Read QR' },
];

@Component({
  selector: 'app-qr-tools',
  imports: [FormsModule, ButtonDirective, InputText, Textarea, Tooltip, ToolHeader, ToolTabs],
  templateUrl: './qr-tools.html',
  host: { class: 'flex h-full min-h-0 flex-col' },
})
export class QrTools {
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);
  private readonly decodeImage = inject(IMAGE_DECODER);

  protected readonly tabs = TABS;
  protected readonly encryptions: readonly EncryptionType[] = ['WPA', 'WEP', 'nopass'];
  /** Text beyond ASCII starts with the header that marks it as UTF-8, which takes the room of one byte. */
  protected readonly maxBytes = computed(() =>
    needsUtf8Eci(this.payload()) ? MAX_BYTES_M - 1 : MAX_BYTES_M,
  );
  protected readonly maxDigits = MAX_DIGITS_M;

  protected readonly activeTab = signal<QrTab>('generate');
  protected readonly text = signal('');
  protected readonly wifiSsid = signal('');
  protected readonly wifiPassword = signal('');
  protected readonly wifiEncryption = signal<EncryptionType>('WPA');
  protected readonly vcardName = signal('');
  protected readonly vcardPhone = signal('');
  protected readonly vcardEmail = signal('');
  protected readonly image = signal<QrResult | null>(null);
  protected readonly generating = signal(false);
  /** The size in bytes of the last payload that did not fit, until the next generation. */
  protected readonly tooLongBytes = signal<number | null>(null);
  protected readonly readState = signal<ReadState>({ kind: 'idle' });
  protected readonly dragging = signal(false);

  protected readonly readText = computed(() => {
    const state = this.readState();
    return state.kind === 'found' ? state.text : '';
  });

  protected readonly canGenerate = computed(() => {
    switch (this.activeTab()) {
      case 'generate':
        return this.text().trim() !== '';
      case 'wifi':
        return this.wifiSsid().trim() !== '';
      case 'vcard':
        return this.vcardName().trim() !== '';
      default:
        return false;
    }
  });

  protected selectTab(tab: QrTab): void {
    this.activeTab.set(tab);
  }

  protected clearAll(): void {
    this.text.set('');
    this.wifiSsid.set('');
    this.wifiPassword.set('');
    this.vcardName.set('');
    this.vcardPhone.set('');
    this.vcardEmail.set('');
    this.image.set(null);
    this.tooLongBytes.set(null);
    this.readState.set({ kind: 'idle' });
  }

  protected generate(): void {
    if (this.generating() || !this.canGenerate()) return;
    this.pendingTasks.run(async () => {
      this.generating.set(true);
      try {
        const payload = this.payload();
        if (!payload) return;
        this.image.set(null);
        this.tooLongBytes.set(null);
        const encode = await loadEncoder();
        const { png } = makeQrImage(encode, payload);
        this.image.set({ png, dataUrl: `data:image/png;base64,${base64(png)}` });
      } catch (e) {
        if (e instanceof PayloadTooLong) this.tooLongBytes.set(byteLength(this.payload()));
        else {
          logDevError('QrTools.generate', e);
          this.notifications.error('QR Code Failed', String(e));
        }
      } finally {
        this.generating.set(false);
      }
    });
  }

  protected download(): void {
    const image = this.image();
    if (image) saveDownload(pngBlob(image.png), 'qr-code.png');
  }

  protected copyImage(): void {
    const image = this.image();
    if (!image) return;
    this.pendingTasks.run(async () => {
      if (await copyPng(pngBlob(image.png)))
        this.notifications.success('Copied', 'QR code image copied to the clipboard', 2000);
      else this.notifications.error('Copy Failed', 'The clipboard did not take the image');
    });
  }

  protected copyReadText(): void {
    const state = this.readState();
    if (state.kind !== 'found') return;
    this.pendingTasks.run(async () => {
      if (await copyText(state.text))
        this.notifications.success('Copied', 'Text copied to the clipboard', 2000);
    });
  }

  protected onFileChosen(event: Event): void {
    const input = event.target as HTMLInputElement;
    const file = input.files?.[0];
    // Choosing the same file again must read it again.
    input.value = '';
    if (file) this.read(file);
  }

  protected onDragOver(event: DragEvent): void {
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
    this.dragging.set(true);
  }

  protected onDrop(event: DragEvent): void {
    event.preventDefault();
    this.dragging.set(false);
    const file = event.dataTransfer?.files?.[0];
    if (file) this.read(file);
  }

  private read(file: Blob): void {
    this.pendingTasks.run(async () => {
      this.readState.set({ kind: 'reading' });
      const text = await readQrCode(file, this.decodeImage);
      this.readState.set(text === undefined ? { kind: 'none' } : { kind: 'found', text });
    });
  }

  private payload(): string {
    switch (this.activeTab()) {
      case 'generate':
        return textPayload(this.text());
      case 'wifi':
        return wifiPayload({
          ssid: this.wifiSsid(),
          password: this.wifiPassword(),
          encryption: this.wifiEncryption(),
        });
      case 'vcard':
        return contactPayload({
          name: this.vcardName(),
          phone: this.vcardPhone(),
          email: this.vcardEmail(),
        });
      default:
        return '';
    }
  }
}

function pngBlob(png: Uint8Array): Blob {
  return new Blob([png as Uint8Array<ArrayBuffer>], { type: 'image/png' });
}

function base64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}
