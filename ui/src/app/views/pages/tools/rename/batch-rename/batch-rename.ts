// Placeholder until the Batch Rename view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-batch-rename',
  template: `<h1 class="m-0 text-2xl font-semibold">Batch Rename</h1>`,
})
export class BatchRename {}
