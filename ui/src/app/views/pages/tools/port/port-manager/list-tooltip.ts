// One tooltip for a whole list. A list of a few hundred ports would need a thousand tooltip directives,
// one per button and command line, and creating those is most of what rendering the list costs; instead
// the list's elements carry their text in `data-tooltip` (and `data-tooltip-position`: "top" or
// "bottom"), and this directive on the list's scrolling container shows it for the element under the
// pointer or with the keyboard focus.
//
// It draws the kit's own tooltip markup, so it looks like every other tooltip; the kit adds that
// style once a tooltip directive exists on the page, which the view's header button provides.
import { DOCUMENT, DestroyRef, Directive, ElementRef, inject } from '@angular/core';

type Position = 'top' | 'bottom';

@Directive({
  selector: '[appListTooltip]',
  host: {
    '(mouseover)': 'show($event)',
    '(mouseout)': 'leave($event)',
    '(focusin)': 'show($event)',
    '(focusout)': 'hide()',
    '(click)': 'hide()',
    '(scroll)': 'hide()',
    '(keydown.escape)': 'hide()',
  },
})
export class ListTooltip {
  private readonly host = inject<ElementRef<HTMLElement>>(ElementRef).nativeElement;
  private readonly document = inject(DOCUMENT);
  private anchor: Element | null = null;
  private tip: HTMLElement | null = null;

  constructor() {
    inject(DestroyRef).onDestroy(() => this.hide());
  }

  protected show(event: Event): void {
    const anchor = (event.target as Element | null)?.closest?.('[data-tooltip]') ?? null;
    if (anchor === this.anchor) return;
    this.hide();
    const text = anchor?.getAttribute('data-tooltip');
    if (!anchor || !text || !this.host.contains(anchor)) return;
    this.anchor = anchor;
    const position: Position =
      anchor.getAttribute('data-tooltip-position') === 'bottom' ? 'bottom' : 'top';
    this.tip = this.draw(text, position, anchor.hasAttribute('data-tooltip-wide'));
    this.place(this.tip, anchor.getBoundingClientRect(), position);
  }

  protected leave(event: MouseEvent): void {
    // Moving between the parts of one element (a button and its icon) is not leaving it.
    const to = event.relatedTarget as Node | null;
    if (this.anchor && to && this.anchor.contains(to)) return;
    this.hide();
  }

  protected hide(): void {
    this.tip?.remove();
    this.tip = null;
    this.anchor = null;
  }

  private draw(text: string, position: Position, wide: boolean): HTMLElement {
    const tip = this.document.createElement('div');
    tip.className = `p-tooltip p-component p-tooltip-${position}`;
    tip.setAttribute('role', 'tooltip');
    const arrow = this.document.createElement('div');
    arrow.className = 'p-tooltip-arrow';
    const body = this.document.createElement('div');
    body.className = 'p-tooltip-text';
    body.textContent = text;
    tip.append(arrow, body);
    Object.assign(tip.style, {
      display: 'block',
      position: 'fixed',
      zIndex: '1200',
      pointerEvents: 'none',
      ...(wide ? { maxWidth: 'min(36rem, 90vw)' } : {}),
    });
    Object.assign(arrow.style, {
      left: '50%',
      ...(position === 'top' ? { bottom: '0' } : { top: '0' }),
    });
    this.document.body.append(tip);
    return tip;
  }

  private place(tip: HTMLElement, target: DOMRect, position: Position): void {
    const view = this.document.defaultView;
    const width = tip.offsetWidth;
    const maxLeft = (view?.innerWidth ?? width) - width - 4;
    const left = Math.max(4, Math.min(target.left + target.width / 2 - width / 2, maxLeft));
    tip.style.left = `${left}px`;
    tip.style.top =
      position === 'top' ? `${target.top - tip.offsetHeight}px` : `${target.bottom}px`;
    // The arrow points at the element's middle even when the tooltip was pushed back into the window.
    const arrow = tip.firstElementChild as HTMLElement;
    arrow.style.left = `${target.left + target.width / 2 - left}px`;
  }
}
