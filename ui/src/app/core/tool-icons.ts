// The filled icons drawn by the tool header and the store; register them with `provideIcons(TOOL_ICONS)`
// in the component that draws them, so they stay out of the start-up bundle.
import {
  phosphorClipboardTextFill,
  phosphorDownloadFill,
  phosphorEyedropperFill,
  phosphorFilePdfFill,
  phosphorFoldersFill,
  phosphorImageFill,
  phosphorNotePencilFill,
  phosphorPasswordFill,
  phosphorPlugFill,
  phosphorQrCodeFill,
  phosphorStarFill,
  phosphorStorefrontFill,
  phosphorTextAaFill,
} from '@ng-icons/phosphor-icons/fill';

export const TOOL_ICONS: Record<string, string> = {
  phosphorTextAaFill,
  phosphorQrCodeFill,
  phosphorImageFill,
  phosphorFilePdfFill,
  phosphorPasswordFill,
  phosphorEyedropperFill,
  phosphorFoldersFill,
  phosphorClipboardTextFill,
  phosphorNotePencilFill,
  phosphorPlugFill,
  // The store's own marks.
  phosphorStarFill,
  phosphorDownloadFill,
  phosphorStorefrontFill,
};
