// The built-in catalogue of tools: what the store lists, what an installed tool's sidebar link shows and
// what every tool view's header draws. It never changes while the interface runs.

export type ToolCategory =
  'productivity' | 'generators' | 'media' | 'documents' | 'utilities' | 'files';

export type ToolPermission = 'fs:read' | 'fs:write' | 'clipboard:read' | 'clipboard:write';

export interface SubTool {
  name: string;
  description: string;
  icon: string;
}

export interface ToolCatalogEntry {
  id: string;
  name: string;
  /** One line: the sidebar tooltip, the tool header's fallback subtitle and the store card's text. */
  description: string;
  longDescription: string;
  /** Icon-font class of the sidebar link. */
  icon: string;
  /** Key of the filled icon in the tool header and on the store card (see `TOOL_ICONS`). */
  phosphorIcon: string;
  /** The header tile's gradient: "from-<colour> to-<colour>". */
  iconBg: string;
  category: ToolCategory;
  version: string;
  source: 'store';
  loadStrategy: 'lazy-route' | 'dynamic-esm';
  backendType: 'frontend-only' | 'native';
  permissions: ToolPermission[];
  routePath: string;
  componentImport?: string;
  downloadUrl: string;
  downloadSize: number;
  author: string;
  featured: boolean;
  tags: string[];
  lastUpdated: string;
  subTools: SubTool[];
  screenshots: string[];
}

// The gradient classes below are written out in full so that the style build finds and keeps them.
const TOOL_CATALOG: readonly ToolCatalogEntry[] = [
  {
    id: 'text-tools',
    name: 'Text Tools',
    description: 'Word count, case convert, diff, sort lines',
    longDescription:
      'Count words and characters, change case, compare two texts line by line, generate placeholder text and tidy lists by removing duplicates or sorting lines.',
    icon: 'pi pi-file-edit',
    phosphorIcon: 'phosphorTextAaFill',
    iconBg: 'from-blue-500 to-cyan-400',
    category: 'productivity',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'lazy-route',
    backendType: 'frontend-only',
    permissions: [],
    routePath: '/tools/text',
    componentImport: './views/pages/tools/text/text-tools',
    downloadUrl: '',
    downloadSize: 25600,
    author: 'Pellora Team',
    featured: true,
    tags: ['text', 'word count', 'case', 'diff', 'sort', 'lorem ipsum'],
    lastUpdated: '2026-03-10',
    subTools: [
      {
        name: 'Word & Character Count',
        description: 'Words, characters, lines and reading time',
        icon: 'pi pi-hashtag',
      },
      {
        name: 'Case Converter',
        description: 'UPPER, lower, Title, camelCase and more',
        icon: 'pi pi-sort-alpha-down',
      },
      { name: 'Text Diff', description: 'Compare two texts line by line', icon: 'pi pi-clone' },
      { name: 'Lorem Ipsum', description: 'Placeholder paragraphs', icon: 'pi pi-align-left' },
      {
        name: 'Remove Duplicates',
        description: 'Keep each line once',
        icon: 'pi pi-filter-slash',
      },
      { name: 'Sort Lines', description: 'Sort lines A to Z or Z to A', icon: 'pi pi-sort-alt' },
    ],
    screenshots: [],
  },
  {
    id: 'qr-code',
    name: 'QR Code',
    description: 'Generate & read QR codes instantly',
    longDescription:
      'Turn text, links, Wi-Fi credentials and contact cards into QR codes and save them as images, or read the content of a QR code from a picture.',
    icon: 'pi pi-qrcode',
    phosphorIcon: 'phosphorQrCodeFill',
    iconBg: 'from-violet-500 to-purple-400',
    category: 'generators',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'lazy-route',
    backendType: 'native',
    permissions: [],
    routePath: '/tools/qr',
    componentImport: './views/pages/tools/qr/qr-tools',
    downloadUrl: '',
    downloadSize: 40960,
    author: 'Pellora Team',
    featured: true,
    tags: ['qr', 'barcode', 'wifi', 'vcard', 'scan'],
    lastUpdated: '2026-03-10',
    subTools: [
      { name: 'Text/URL to QR', description: 'Encode any text or link', icon: 'pi pi-link' },
      { name: 'WiFi QR', description: 'Join a network by scanning', icon: 'pi pi-wifi' },
      { name: 'vCard QR', description: 'Share a contact card', icon: 'pi pi-id-card' },
      { name: 'Read QR', description: 'Decode a QR code from an image', icon: 'pi pi-eye' },
    ],
    screenshots: [],
  },
  {
    id: 'image-tools',
    name: 'Image Tools',
    description: 'Resize, compress, convert image formats',
    longDescription:
      'Resize pictures, convert between PNG, JPEG and WebP, reduce file size, drop embedded metadata and turn images into Base64 text.',
    icon: 'pi pi-image',
    phosphorIcon: 'phosphorImageFill',
    iconBg: 'from-emerald-500 to-teal-400',
    category: 'media',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'dynamic-esm',
    backendType: 'native',
    permissions: ['fs:read', 'fs:write'],
    routePath: '/tools/image',
    downloadUrl: '',
    downloadSize: 153600,
    author: 'Pellora Team',
    featured: false,
    tags: ['image', 'resize', 'compress', 'convert', 'png', 'jpeg', 'webp'],
    lastUpdated: '2026-03-08',
    subTools: [
      { name: 'Resize', description: 'Change width and height', icon: 'pi pi-arrows-alt' },
      {
        name: 'Convert Format',
        description: 'PNG, JPEG or WebP',
        icon: 'pi pi-sync',
      },
      { name: 'Compress', description: 'Smaller files at a chosen quality', icon: 'pi pi-minus' },
      {
        name: 'Strip Metadata',
        description: 'Remove camera and location data',
        icon: 'pi pi-eraser',
      },
      { name: 'Image to Base64', description: 'Embed an image as text', icon: 'pi pi-code' },
    ],
    screenshots: [],
  },
  {
    id: 'pdf-tools',
    name: 'PDF Tools',
    description: 'Merge, split, compress PDF files',
    longDescription:
      'Combine several PDF files into one, take pages out of a document, make files smaller and move between PDF pages and images.',
    icon: 'pi pi-file-pdf',
    phosphorIcon: 'phosphorFilePdfFill',
    iconBg: 'from-red-500 to-orange-400',
    category: 'documents',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'dynamic-esm',
    backendType: 'native',
    permissions: ['fs:read', 'fs:write'],
    routePath: '/tools/pdf',
    downloadUrl: '',
    downloadSize: 122880,
    author: 'Pellora Team',
    featured: false,
    tags: ['pdf', 'merge', 'split', 'compress', 'document'],
    lastUpdated: '2026-03-05',
    subTools: [
      { name: 'Merge PDF', description: 'Join files into one document', icon: 'pi pi-plus' },
      { name: 'Split PDF', description: 'Take out a range of pages', icon: 'pi pi-copy' },
      { name: 'Compress PDF', description: 'Make the file smaller', icon: 'pi pi-minus' },
      { name: 'PDF to Images', description: 'One picture per page', icon: 'pi pi-images' },
      { name: 'Images to PDF', description: 'One page per picture', icon: 'pi pi-file' },
    ],
    screenshots: [],
  },
  {
    id: 'password-gen',
    name: 'Password Generator',
    description: 'Generate strong random passwords',
    longDescription:
      'Create random passwords of any length from the character sets you choose, or memorable passphrases of random words, and copy them with one click.',
    icon: 'pi pi-lock',
    phosphorIcon: 'phosphorPasswordFill',
    iconBg: 'from-amber-500 to-yellow-400',
    category: 'generators',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'dynamic-esm',
    backendType: 'frontend-only',
    permissions: ['clipboard:write'],
    routePath: '/tools/password',
    downloadUrl: '',
    downloadSize: 30720,
    author: 'Pellora Team',
    featured: false,
    tags: ['password', 'passphrase', 'security', 'random'],
    lastUpdated: '2026-03-01',
    subTools: [
      { name: 'Random Password', description: 'Letters, digits and symbols', icon: 'pi pi-key' },
      { name: 'Passphrase', description: 'Random words, easy to type', icon: 'pi pi-comment' },
    ],
    screenshots: [],
  },
  {
    id: 'color-picker',
    name: 'Color Picker',
    description: 'Pick colors, convert HEX/RGB/HSL',
    longDescription:
      'Pick a colour from the screen or a palette, convert it between HEX, RGB and HSL, and keep the colours you use most.',
    icon: 'pi pi-palette',
    phosphorIcon: 'phosphorEyedropperFill',
    iconBg: 'from-pink-500 to-rose-400',
    category: 'utilities',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'dynamic-esm',
    backendType: 'native',
    permissions: ['clipboard:write'],
    routePath: '/tools/color',
    downloadUrl: '',
    downloadSize: 81920,
    author: 'Pellora Team',
    featured: false,
    tags: ['color', 'hex', 'rgb', 'hsl', 'palette'],
    lastUpdated: '2026-03-01',
    subTools: [
      { name: 'Screen Picker', description: 'Take a colour from the screen', icon: 'pi pi-eye' },
      { name: 'Color Converter', description: 'HEX, RGB and HSL', icon: 'pi pi-sync' },
    ],
    screenshots: [],
  },
  {
    id: 'batch-rename',
    name: 'Batch Rename',
    description: 'Rename multiple files at once',
    longDescription:
      'Work out new names for many files from a pattern, with find and replace, numbering and extension changes, and see every new name before the files are written.',
    icon: 'pi pi-folder',
    phosphorIcon: 'phosphorFoldersFill',
    iconBg: 'from-sky-500 to-indigo-400',
    category: 'files',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'dynamic-esm',
    backendType: 'native',
    permissions: ['fs:read', 'fs:write'],
    routePath: '/tools/rename',
    downloadUrl: '',
    downloadSize: 102400,
    author: 'Pellora Team',
    featured: false,
    tags: ['rename', 'files', 'batch', 'pattern'],
    lastUpdated: '2026-02-28',
    subTools: [
      { name: 'Find & Replace', description: 'Change part of each name', icon: 'pi pi-search' },
      { name: 'Numbering', description: 'Add a running number', icon: 'pi pi-sort-numeric-up' },
      { name: 'Extension Change', description: 'Give files a new extension', icon: 'pi pi-tag' },
    ],
    screenshots: [],
  },
  {
    id: 'clipboard-history',
    name: 'Clipboard History',
    description: 'Search and reuse past clipboard items',
    longDescription:
      'Keep the texts you copy, find them again by searching, pin the ones you need often and copy any of them back with one click.',
    icon: 'pi pi-clipboard',
    phosphorIcon: 'phosphorClipboardTextFill',
    iconBg: 'from-lime-500 to-green-400',
    category: 'productivity',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'dynamic-esm',
    backendType: 'native',
    permissions: ['clipboard:read', 'clipboard:write'],
    routePath: '/tools/clipboard',
    downloadUrl: '',
    downloadSize: 92160,
    author: 'Pellora Team',
    featured: false,
    tags: ['clipboard', 'copy', 'paste', 'history'],
    lastUpdated: '2026-02-25',
    subTools: [
      { name: 'History', description: 'Everything you copied', icon: 'pi pi-history' },
      { name: 'Search', description: 'Find a past item', icon: 'pi pi-search' },
      { name: 'Pin Items', description: 'Keep favourites at the top', icon: 'pi pi-thumbtack' },
    ],
    screenshots: [],
  },
  {
    id: 'port-manager',
    name: 'Port Manager',
    description: 'Scan, monitor, and kill processes on ports',
    longDescription:
      'See which local processes listen on which ports, spot development servers and ports held twice, and end the process behind a port gently or by force.',
    icon: 'pi pi-server',
    phosphorIcon: 'phosphorPlugFill',
    iconBg: 'from-sky-500 to-cyan-400',
    category: 'utilities',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'lazy-route',
    backendType: 'native',
    permissions: [],
    routePath: '/tools/port',
    componentImport: './views/pages/tools/port/port-manager',
    downloadUrl: '',
    downloadSize: 81920,
    author: 'Pellora Team',
    featured: true,
    tags: ['port', 'process', 'kill', 'network', 'dev server'],
    lastUpdated: '2026-03-25',
    subTools: [
      { name: 'Port Scanner', description: 'Every listening port', icon: 'pi pi-search' },
      { name: 'Kill Process', description: 'End the process behind a port', icon: 'pi pi-times' },
      { name: 'Dev Ports', description: 'Well-known development servers', icon: 'pi pi-code' },
      {
        name: 'Conflict Detection',
        description: 'Ports held by more than one listener',
        icon: 'pi pi-exclamation-triangle',
      },
    ],
    screenshots: [],
  },
  {
    id: 'quick-notes',
    name: 'Quick Notes',
    description: 'Jot down notes with markdown support',
    longDescription:
      'Write short notes in Markdown; they are saved as you type and are there again the next time you open the tool.',
    icon: 'pi pi-book',
    phosphorIcon: 'phosphorNotePencilFill',
    iconBg: 'from-fuchsia-500 to-pink-400',
    category: 'productivity',
    version: '1.0.0',
    source: 'store',
    loadStrategy: 'dynamic-esm',
    backendType: 'frontend-only',
    permissions: [],
    routePath: '/tools/notes',
    downloadUrl: '',
    downloadSize: 61440,
    author: 'Pellora Team',
    featured: false,
    tags: ['notes', 'markdown', 'editor', 'memo'],
    lastUpdated: '2026-02-20',
    subTools: [
      { name: 'Editor', description: 'Markdown with a preview', icon: 'pi pi-pencil' },
      { name: 'Auto-save', description: 'Saved as you type', icon: 'pi pi-save' },
    ],
    screenshots: [],
  },
];

const BY_ID = new Map(TOOL_CATALOG.map((tool) => [tool.id, tool]));

/** Every tool, in catalogue order (the store's order). */
export function allTools(): readonly ToolCatalogEntry[] {
  return TOOL_CATALOG;
}

/** The tool with this id, or undefined when the catalogue has none. */
export function toolById(id: string): ToolCatalogEntry | undefined {
  return BY_ID.get(id);
}

/** "all" followed by each category in the order it first appears in the catalogue. */
export function toolCategories(): ('all' | ToolCategory)[] {
  return ['all', ...new Set(TOOL_CATALOG.map((tool) => tool.category))];
}
