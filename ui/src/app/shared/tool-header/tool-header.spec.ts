import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';

import { ToolHeader } from './tool-header';

@Component({
  imports: [ToolHeader],
  template: `
    <app-tool-header [toolId]="toolId()" [subtitle]="subtitle()">
      <button id="header-action">Save</button>
    </app-tool-header>
  `,
})
class Host {
  readonly toolId = signal('quick-notes');
  readonly subtitle = signal('');
}

async function render(toolId: string, subtitle: string) {
  const fixture = TestBed.createComponent(Host);
  fixture.componentInstance.toolId.set(toolId);
  fixture.componentInstance.subtitle.set(subtitle);
  await fixture.whenStable();
  const header = (fixture.nativeElement as HTMLElement).querySelector('app-tool-header')!;
  return { fixture, header, text: (s: string) => header.querySelector(s)?.textContent?.trim() };
}

describe('ToolHeader', () => {
  it.each([
    ['', 'Jot down notes with markdown support'],
    ['3 notes · saved', '3 notes · saved'],
  ])('with the subtitle %j shows %j under the name', async (subtitle, shown) => {
    const { text } = await render('quick-notes', subtitle);

    expect(text('h1')).toBe('Quick Notes');
    expect(text('p')).toBe(shown);
  });

  it("draws the tool's icon in its gradient tile and shows the view's controls", async () => {
    const { header } = await render('port-manager', '');

    const tile = header.querySelector('.bg-linear-to-br')!;
    expect(tile.classList).toContain('from-sky-500');
    expect(tile.classList).toContain('to-cyan-400');
    expect(tile.querySelector('ng-icon svg')).not.toBeNull();
    expect(header.querySelector('#header-action')?.textContent).toBe('Save');
  });

  it('renders nothing for an id the catalogue does not know', async () => {
    const { header } = await render('nowhere', 'A subtitle');

    expect(header.children).toHaveLength(0);
    expect(header.textContent?.trim()).toBe('');
  });
});
