// The colour picker: one colour shown as HEX, RGB and HSL kept in step, each copied with one click, and
// up to 20 saved colours.
import { Component, DestroyRef, PendingTasks, inject, signal } from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonDirective } from 'primeng/button';
import { InputText } from 'primeng/inputtext';
import { Tooltip } from 'primeng/tooltip';

import { copyText } from '../../../../../core/clipboard';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import {
  Color,
  INITIAL_COLOR,
  fieldValue,
  fromHex,
  fromHsl,
  fromRgb,
  parseHex,
} from './color-convert';
import { readSavedColors, withSavedColor, writeSavedColors } from './saved-colors';

type Notation = 'hex' | 'rgb' | 'hsl';
type NumberField = 'r' | 'g' | 'b' | 'h' | 's' | 'l';

const COPIED_FEEDBACK_MS = 1500;

@Component({
  selector: 'app-color-picker',
  imports: [FormsModule, ButtonDirective, InputText, Tooltip, ToolHeader],
  templateUrl: './color-picker.html',
  styleUrl: './color-picker.css',
  host: { class: 'flex h-full min-h-0 flex-col' },
})
export class ColorPicker {
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly color = signal<Color>(INITIAL_COLOR);
  protected readonly saved = signal<string[]>(readSavedColors());
  protected readonly copied = signal<Notation | null>(null);
  /**
   * The number field the user has emptied: it counts as 0 but stays empty while it has the focus, so
   * the digits typed next are not put behind a 0 ("0255").
   */
  protected readonly emptied = signal<NumberField | null>(null);

  private copiedTimer: ReturnType<typeof setTimeout> | undefined;

  constructor() {
    inject(DestroyRef).onDestroy(() => clearTimeout(this.copiedTimer));
  }

  /** The HEX field, on Enter or when it loses focus; an entry that is no colour is ignored. */
  protected commitHex(input: HTMLInputElement): void {
    const color = parseHex(input.value);
    if (color) this.color.set(color);
    // Show the colour in force, also after an ignored entry.
    input.value = this.color().hex;
  }

  protected pick(hex: string): void {
    this.color.set(fromHex(hex));
  }

  /** What a number field shows: its value, or nothing while the user has it emptied. */
  protected shown(field: NumberField, value: number): number | null {
    return this.emptied() === field ? null : value;
  }

  /** A number field lost the focus: an emptied one shows the value in force again. */
  protected leave(field: NumberField): void {
    if (this.emptied() === field) this.emptied.set(null);
  }

  private noteEmptied(field: NumberField, text: string | number | null): void {
    this.emptied.set(text === null || text === '' ? field : null);
  }

  protected setRgb(channel: 'r' | 'g' | 'b', text: string | number | null): void {
    this.noteEmptied(channel, text);
    const next: Color = { ...this.color(), [channel]: fieldValue(text, 255) };
    const { r, g, b } = next;
    this.color.set(fromRgb(r, g, b));
  }

  protected setHsl(component: 'h' | 's' | 'l', text: string | number | null): void {
    this.noteEmptied(component, text);
    const next: Color = {
      ...this.color(),
      [component]: fieldValue(text, component === 'h' ? 360 : 100),
    };
    const { h, s, l } = next;
    this.color.set(fromHsl(h, s, l));
  }

  protected text(notation: Notation): string {
    const { hex, r, g, b, h, s, l } = this.color();
    if (notation === 'hex') return hex;
    if (notation === 'rgb') return `rgb(${r}, ${g}, ${b})`;
    return `hsl(${h}, ${s}%, ${l}%)`;
  }

  protected copy(notation: Notation): void {
    const text = this.text(notation);
    this.pendingTasks.run(async () => {
      if (!(await copyText(text))) return;
      clearTimeout(this.copiedTimer);
      this.copied.set(notation);
      this.copiedTimer = setTimeout(() => this.copied.set(null), COPIED_FEEDBACK_MS);
    });
  }

  protected save(): void {
    const hex = this.color().hex;
    if (this.saved().includes(hex)) return;
    const saved = withSavedColor(this.saved(), hex);
    this.saved.set(saved);
    writeSavedColors(saved);
  }

  protected remove(hex: string, event: Event): void {
    event.stopPropagation();
    const saved = this.saved().filter((c) => c !== hex);
    this.saved.set(saved);
    writeSavedColors(saved);
  }
}
