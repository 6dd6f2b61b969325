// Binds a text area or text field to a string signal both ways, writing the element's value only when
// the signal was changed by something other than typing. A plain value binding writes the whole text
// back after every keystroke, which for a text of megabytes costs more than the keystroke itself.
import { Directive, ElementRef, effect, inject, model } from '@angular/core';

@Directive({
  selector: 'textarea[appTextValue], input[appTextValue]',
  host: { '(input)': 'onInput()' },
})
export class TextValue {
  private readonly element =
    inject<ElementRef<HTMLTextAreaElement | HTMLInputElement>>(ElementRef).nativeElement;

  readonly appTextValue = model.required<string>();

  // The value the element holds, as far as this binding knows.
  private shown: string | undefined;

  constructor() {
    effect(() => {
      const value = this.appTextValue();
      if (value === this.shown) return;
      this.shown = value;
      this.element.value = value;
    });
  }

  protected onInput(): void {
    this.shown = this.element.value;
    this.appTextValue.set(this.shown);
  }
}
