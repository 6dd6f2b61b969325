// Files the tools produce (a PNG, a PDF, a converted image) leave the window as downloads: the page
// starts one for a blob and the shell asks where to keep it.

/** Starts the download of `blob` under the suggested `fileName`. */
export function saveDownload(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The address must outlive the click: the shell reads it after this task ends.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
