// Placeholder until the Color Picker view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-color-picker',
  template: `<h1 class="m-0 text-2xl font-semibold">Color Picker</h1>`,
})
export class ColorPicker {}
