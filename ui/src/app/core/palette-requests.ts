// What the command palette asks of the Profiles view, which owns the dialogs: the view takes each request
// once it shows (at once when it already does, after the navigation otherwise).
import { Injectable, signal } from '@angular/core';

export type ProfilesRequest =
  | { kind: 'details'; path: string }
  | { kind: 'create' }
  | { kind: 'sources' }
  | { kind: 'refresh' };

@Injectable({ providedIn: 'root' })
export class PaletteRequests {
  private readonly pending = signal<ProfilesRequest | null>(null);
  /** The request waiting for the Profiles view, if any. */
  readonly request = this.pending.asReadonly();
  /** Whether the palette is open; the sidebar's button and Ctrl+K open it. */
  readonly open = signal(false);

  ask(request: ProfilesRequest): void {
    this.pending.set(request);
  }

  /** The waiting request, taken away so it is answered once. */
  take(): ProfilesRequest | null {
    const request = this.pending();
    if (request) this.pending.set(null);
    return request;
  }
}
