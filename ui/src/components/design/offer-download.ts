// Offers a blob as a download; the shell asks where to put it with the native save dialog.

// The download has resolved the blob long before this; the address only has to outlive it.
const REVOKE_AFTER_MS = 60_000;

export function offerDownload(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const anchor = document.createElement("a");
  anchor.href = url;
  anchor.download = fileName;
  anchor.hidden = true;
  document.body.append(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(url), REVOKE_AFTER_MS);
}
