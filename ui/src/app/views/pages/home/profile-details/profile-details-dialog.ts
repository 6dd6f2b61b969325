// The details panel of a profile, opened from its row's menu: emoji, colour, group, tags, notes and the
// favourite, pinned and hidden marks, read from the profile's record when it opens; saving changes only
// those members of the record, in the core, so what changed meanwhile (a start counted) stays.
import {
  ChangeDetectionStrategy,
  Component,
  PendingTasks,
  computed,
  inject,
  signal,
} from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { Checkbox } from 'primeng/checkbox';
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';
import { Textarea } from 'primeng/textarea';

import { errorText } from '../../../../core/bridge';
import { Notifications } from '../../../../core/notifications';
import {
  PROFILE_COLORS,
  ProfileLook,
  graphemeCount,
  lookFromMetadata,
  parseTags,
  safeColor,
} from '../../../../core/profile-look';
import { ProfileSettingsService } from '../../../../core/profile-settings';
import { HomeService } from '../home-service';
import { ProfileRow } from '../profile-row';

/** Emoji offered with one click; any other can be typed or pasted. */
const QUICK_EMOJI = ['💼', '🏠', '🧪', '🛒', '🎮', '📚', '🔒', '🌐', '⭐', '🦊'];
/** The longest note kept; the settings of all profiles share one small file. */
export const NOTES_MAX = 2000;

@Component({
  selector: 'app-profile-details-dialog',
  imports: [
    FormsModule,
    Dialog,
    ButtonDirective,
    ButtonIcon,
    ButtonLabel,
    Checkbox,
    InputText,
    Textarea,
  ],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './profile-details-dialog.html',
})
export class ProfileDetailsDialog {
  private readonly home = inject(HomeService);
  private readonly settings = inject(ProfileSettingsService);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly quickEmoji = QUICK_EMOJI;
  protected readonly notesMax = NOTES_MAX;

  /** The profile whose details the panel shows. */
  protected readonly row = signal<ProfileRow | null>(null);
  // The row whose record the form holds; a panel opened again, for any row, waits for its own read.
  private readonly loadedFor = signal<ProfileRow | null>(null);
  /** Whether the record has been read and the form shows it. */
  protected readonly ready = computed(() => this.row() !== null && this.loadedFor() === this.row());
  // Whether the dialog has finished opening; the kit's own focus-on-show moves the focus a moment
  // later, which would carry away what the user already started typing, so the panel focuses itself.
  private readonly shown = signal(false);
  /** Whether the panel is open, holds its record and has the focus: ready to take input. */
  protected readonly settled = computed(() => this.ready() && this.shown());
  protected readonly saving = signal(false);
  protected readonly emoji = signal('');
  protected readonly color = signal('');
  protected readonly group = signal('');
  protected readonly tags = signal('');
  protected readonly notes = signal('');
  protected readonly isFavorite = signal(false);
  protected readonly isPinned = signal(false);
  protected readonly isHidden = signal(false);

  protected readonly header = computed(() => `Profile Details \u2014 ${this.row()?.name ?? ''}`);
  /** The offered colours, and the record's own colour when it is another one. */
  protected readonly colors = computed(() => {
    const own = safeColor(this.color());
    const offered = PROFILE_COLORS.some((c) => c.value.toLowerCase() === own.toLowerCase());
    return own === '' || offered ? PROFILE_COLORS : [...PROFILE_COLORS, { name: own, value: own }];
  });
  protected readonly emojiError = computed(() =>
    graphemeCount(this.emoji().trim()) > 2 ? 'Use one emoji, or at most two letters.' : null,
  );
  protected readonly canSave = computed(
    () => this.ready() && !this.saving() && this.emojiError() === null,
  );
  /** The groups other profiles use, offered with one click beside the group field. */
  protected readonly otherGroups = computed(() =>
    this.home.groups().filter((g) => g !== this.group().trim()),
  );

  /** Opens the panel on the row: its look at once, then its record's when that has been read. */
  open(row: ProfileRow): void {
    this.row.set(row);
    this.loadedFor.set(null);
    this.fill(this.settings.lookOf(row.path));
    this.pendingTasks.run(() =>
      this.settings
        .read(row.path)
        .then((metadata) => {
          if (this.row() !== row) return;
          this.fill(lookFromMetadata(metadata));
          this.loadedFor.set(row);
        })
        .catch((e) => {
          if (this.row() !== row) return;
          this.notifications.error('Cannot Edit Details', errorText(e), 4000);
          this.close();
        }),
    );
  }

  protected close(): void {
    this.loadedFor.set(null);
    this.row.set(null);
  }

  protected onShown(): void {
    this.shown.set(true);
    document.getElementById('home-details-emoji')?.focus();
  }

  protected onHidden(): void {
    this.shown.set(false);
  }

  protected onVisibleChange(visible: boolean): void {
    if (!visible) this.close();
  }

  protected pickColor(value: string): void {
    this.color.set(value);
  }

  protected pickEmoji(value: string): void {
    this.emoji.set(value);
  }

  /** Enter in a one-line field saves; in the notes it starts a new line, on a button it presses it. */
  protected onEnter(event: Event): void {
    const target = event.target as HTMLElement;
    // The group field's list takes Enter to pick the highlighted group.
    if (event.defaultPrevented || target.tagName === 'TEXTAREA' || target.tagName === 'BUTTON')
      return;
    event.preventDefault();
    this.save();
  }

  protected save(): void {
    const row = this.row();
    if (!row || !this.canSave()) return;
    const look: ProfileLook = {
      emoji: this.emoji().trim(),
      color: safeColor(this.color()),
      group: this.group().trim(),
      tags: parseTags(this.tags()),
      notes: this.notes().trim() === '' ? '' : this.notes().slice(0, NOTES_MAX),
      isFavorite: this.isFavorite(),
      isPinned: this.isPinned(),
      isHidden: this.isHidden(),
    };
    this.saving.set(true);
    this.pendingTasks.run(() =>
      this.settings
        .save(row.path, look)
        .then(() => {
          this.notifications.success('Details Saved', `"${row.name}" updated`, 2000);
          // A launcher among the desktop's applications shows the new emoji and colour.
          this.home.redrawLauncher(row);
          // A pin or unpin shows in the menu of Pellora's icon in the dock.
          void this.home.syncJumpList();
          if (this.row() === row) this.close();
        })
        .catch((e) => {
          this.notifications.error('Save Failed', errorText(e), 4000);
        })
        .finally(() => this.saving.set(false)),
    );
  }

  private fill(look: ProfileLook): void {
    this.emoji.set(look.emoji);
    this.color.set(look.color);
    this.group.set(look.group);
    this.tags.set(look.tags.join(', '));
    this.notes.set(look.notes);
    this.isFavorite.set(look.isFavorite);
    this.isPinned.set(look.isPinned);
    this.isHidden.set(look.isHidden);
  }
}
