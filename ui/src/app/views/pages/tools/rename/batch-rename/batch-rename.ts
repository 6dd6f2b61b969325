// Batch rename: new names for a list of file names, by find and replace, prefix and suffix, numbering
// or change of case, previewed beside the old ones and copied as a list. No file is touched.
import { Component, computed, signal } from '@angular/core';
import { ButtonDirective } from 'primeng/button';
import { InputText } from 'primeng/inputtext';
import { Textarea } from 'primeng/textarea';
import { Tooltip } from 'primeng/tooltip';

import { copyText } from '../../../../../core/clipboard';
import { TextValue } from '../../../../../shared/text-value/text-value';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { ToolTabs } from '../../../../../shared/tool-tabs/tool-tabs';
import {
  CaseStyle,
  MAX_PADDING,
  RenameMode,
  RenameOptions,
  SAMPLE_NAMES,
  parseNames,
  parsePadding,
  parseStart,
  preview,
} from './rename-ops';

@Component({
  selector: 'app-batch-rename',
  imports: [ButtonDirective, InputText, Textarea, Tooltip, ToolHeader, ToolTabs, TextValue],
  templateUrl: './batch-rename.html',
  styleUrl: './batch-rename.css',
  host: { class: 'flex min-h-0 flex-1 flex-col' },
})
export class BatchRename {
  protected readonly modes: readonly { id: RenameMode; label: string }[] = [
    { id: 'find-replace', label: 'Find & Replace' },
    { id: 'prefix-suffix', label: 'Prefix/Suffix' },
    { id: 'numbering', label: 'Numbering' },
    { id: 'case', label: 'Change Case' },
  ];
  protected readonly caseStyles: readonly { id: CaseStyle; label: string; example: string }[] = [
    { id: 'lower', label: 'lowercase', example: 'my file name' },
    { id: 'upper', label: 'UPPERCASE', example: 'MY FILE NAME' },
    { id: 'title', label: 'Title Case', example: 'My File Name' },
    { id: 'camel', label: 'camelCase', example: 'myFileName' },
  ];
  protected readonly maxPadding = MAX_PADDING;

  protected readonly mode = signal<RenameMode>('find-replace');
  protected readonly input = signal('');
  protected readonly find = signal('');
  protected readonly replacement = signal('');
  protected readonly prefix = signal('');
  protected readonly suffix = signal('');
  protected readonly startField = signal('1');
  protected readonly paddingField = signal('2');
  protected readonly template = signal('{name}_{num}');
  protected readonly caseStyle = signal<CaseStyle>('lower');

  protected readonly names = computed(() => parseNames(this.input()));
  private readonly options = computed<RenameOptions>(() => ({
    mode: this.mode(),
    find: this.find(),
    replacement: this.replacement(),
    prefix: this.prefix(),
    suffix: this.suffix(),
    start: parseStart(this.startField()),
    padding: parsePadding(this.paddingField()),
    template: this.template(),
    caseStyle: this.caseStyle(),
  }));
  protected readonly entries = computed(() =>
    preview(this.names(), this.options()).map((entry) => ({
      ...entry,
      changed: entry.newName !== entry.oldName,
    })),
  );
  protected readonly changedCount = computed(() => this.entries().filter((e) => e.changed).length);

  protected loadSample(): void {
    this.input.set(SAMPLE_NAMES.join('\n'));
  }

  protected clear(): void {
    this.input.set('');
    this.find.set('');
    this.replacement.set('');
    this.prefix.set('');
    this.suffix.set('');
  }

  protected copyResults(): void {
    void copyText(
      this.entries()
        .map((e) => e.newName)
        .join('\n'),
    );
  }
}
