import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { Dialog } from 'primeng/dialog';
import { Menu } from 'primeng/menu';

import { FocusReturn } from './focus-return';

@Component({
  imports: [Dialog, Menu],
  template: `
    <button id="opener" (click)="shown.set(true)">Open</button>
    <button id="menu-button" (click)="menu.toggle($event)">More</button>
    <p-menu #menu [model]="items" [popup]="true" />
    <button id="elsewhere">Elsewhere</button>
    <p-dialog
      header="Question"
      [modal]="true"
      [visible]="shown()"
      (visibleChange)="shown.set($event)"
    >
      <button id="inside" (click)="shown.set(false)">Close</button>
      <button id="move-on" (click)="moveOn()">Move on</button>
    </p-dialog>
  `,
})
class Host {
  readonly shown = signal(false);
  readonly items = [{ label: 'Ask', command: () => this.shown.set(true) }];
  moveOn(): void {
    document.getElementById('elsewhere')!.focus();
    this.shown.set(false);
  }
}

describe('FocusReturn', () => {
  let stop: () => void;
  const byId = (id: string) => document.getElementById(id)!;
  const press = (id: string) => {
    byId(id).dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    byId(id).click();
  };

  async function setUp() {
    const fixture = TestBed.createComponent(Host);
    stop = TestBed.inject(FocusReturn).start();
    await fixture.whenStable();
    const settle = async () => {
      await fixture.whenStable();
      await vi.waitFor(() =>
        expect(document.body.classList.contains('p-overflow-hidden')).toBe(
          fixture.componentInstance.shown(),
        ),
      );
      await new Promise((resolve) => setTimeout(resolve));
    };
    return { fixture, settle };
  }
  afterEach(() => stop());

  it('gives the focus back to the button that opened the dialog, also after Escape', async () => {
    const { settle } = await setUp();
    press('opener');
    await settle();
    byId('inside').focus();
    press('inside');
    await settle();
    expect(document.activeElement?.id).toBe('opener');

    press('opener');
    await settle();
    byId('inside').focus();
    document.dispatchEvent(
      new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true }),
    );
    await settle();
    expect(document.activeElement?.id).toBe('opener');
  });

  it("gives it to the menu's button when a menu entry opened the dialog", async () => {
    const { settle } = await setUp();
    press('menu-button');
    await settle();
    const entry = document.querySelector<HTMLElement>('.p-menu .p-menu-item-content')!;
    entry.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    entry.click();
    await settle();
    byId('inside').focus();
    press('inside');
    await settle();
    expect(document.activeElement?.id).toBe('menu-button');
  });

  it('leaves the focus where the dialog put it', async () => {
    const { settle } = await setUp();
    press('opener');
    await settle();
    press('move-on');
    await settle();
    expect(document.activeElement?.id).toBe('elsewhere');
  });
});
