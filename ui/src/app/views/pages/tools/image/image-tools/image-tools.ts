// Placeholder until the Image Tools view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-image-tools',
  template: `<h1 class="m-0 text-2xl font-semibold">Image Tools</h1>`,
})
export class ImageTools {}
